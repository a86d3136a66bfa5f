// SPDX-License-Identifier: MIT
#include "platform/termination_signals.h"

#include <csignal>
#include <cstdlib>

#include <atomic>

// Windows has no SIGTERM nor SIGHUP to send to a windowed program: it is asked to close through its
// window (a close request), which SDL turns into one. Only the C runtime's SIGINT and SIGTERM (a
// console's Ctrl+C, raise) come this way; message boxes are the system's own and need nothing.

namespace {

constexpr int ExitOnSignal = 0;
std::atomic<bool> Requested{false};
std::atomic<bool> Orderly{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnTerminationSignal(int) {
  Requested = true;
  if (!Orderly) std::_Exit(ExitOnSignal);
}

}  // namespace

void InstallTerminationHandling() {
  std::signal(SIGINT, &OnTerminationSignal);
  std::signal(SIGTERM, &OnTerminationSignal);
}

bool TerminationRequested() { return Requested; }

void RequireOrderlyEnd() { Orderly = true; }

void BeginMessageBox() {}

void EndMessageBox() {}
