// SPDX-License-Identifier: MIT
// A qemu-user plugin that counts the guest instructions a program executes and prints the total
// when it ends ("instructions N"), for what a frame costs on another architecture. Debian ships no
// qemu-plugin.h: the few functions of qemu's plugin interface (version 1) used here are declared
// here. Built by bench/arm64_frame_cost.sh; loaded with qemu-aarch64 -plugin LIB -d plugin.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" {

using qemu_plugin_id_t = uint64_t;
struct qemu_info_t;
struct qemu_plugin_tb;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
using qemu_plugin_vcpu_tb_trans_cb_t = void (*)(qemu_plugin_id_t, qemu_plugin_tb*);
using qemu_plugin_udata_cb_t = void (*)(qemu_plugin_id_t, void*);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
void qemu_plugin_register_vcpu_tb_exec_inline(qemu_plugin_tb* tb, qemu_plugin_op op, void* ptr, uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
void qemu_plugin_outs(const char* string);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

}  // extern "C"

namespace {

uint64_t Instructions = 0;

// Each translated block adds its instruction count every time it runs. Threads share the counter
// without a lock: the frames are drawn on one thread, so their count is exact.
void OnTranslation(qemu_plugin_id_t, qemu_plugin_tb* Block) {
  qemu_plugin_register_vcpu_tb_exec_inline(Block, QEMU_PLUGIN_INLINE_ADD_U64, &Instructions,
                                           qemu_plugin_tb_n_insns(Block));
}

void OnExit(qemu_plugin_id_t, void*) {
  char Line[64];
  std::snprintf(Line, sizeof Line, "instructions %" PRIu64 "\n", Instructions);
  qemu_plugin_outs(Line);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t Id, const qemu_info_t*, int,
                                                                          char**) {
  qemu_plugin_register_vcpu_tb_trans_cb(Id, &OnTranslation);
  qemu_plugin_register_atexit_cb(Id, &OnExit, nullptr);
  return 0;
}
