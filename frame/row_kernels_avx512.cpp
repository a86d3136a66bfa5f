// SPDX-License-Identifier: MIT
// Sixteen output pixels at a time, with AVX-512 (BW): the build compiles this unit alone with
// -mavx512bw (on x86-64; elsewhere it has no kernels).
#include "frame/row_kernels.h"

#ifdef __AVX512BW__
#include <immintrin.h>

namespace {

struct TAvx512 {
  using TVector = __m512i;
  static constexpr int32_t Lanes = 16;
  static TVector Load(const void* At) { return _mm512_loadu_si512(At); }
  static void Store(void* At, TVector Value) { _mm512_storeu_si512(At, Value); }
  static void Stream(void* At, TVector Value) { _mm512_stream_si512(static_cast<TVector*>(At), Value); }
  // Masked with every lane kept: GCC 12 takes the unmasked form's undefined operand for an
  // uninitialized one.
  static TVector Gather(TVector Pixels, TVector Places) {
    return _mm512_maskz_permutexvar_epi32(0xFFFF, Places, Pixels);
  }
  static TVector Words(uint16_t Word) { return _mm512_set1_epi16(static_cast<int16_t>(Word)); }
  static TVector BytesLow(TVector Value) { return _mm512_unpacklo_epi8(Value, _mm512_setzero_si512()); }
  static TVector BytesHigh(TVector Value) { return _mm512_unpackhi_epi8(Value, _mm512_setzero_si512()); }
  static TVector Pack(TVector Low, TVector High) { return _mm512_packus_epi16(Low, High); }
  static TVector Add(TVector A, TVector B) { return _mm512_add_epi16(A, B); }
  static TVector Subtract(TVector A, TVector B) { return _mm512_sub_epi16(A, B); }
  static TVector Multiply(TVector A, TVector B) { return _mm512_mullo_epi16(A, B); }
  static TVector ByteUp(TVector Value) { return _mm512_slli_epi16(Value, 8); }
  static TVector ByteDown(TVector Value) { return _mm512_srli_epi16(Value, 8); }
  static bool Usable() { return __builtin_cpu_supports("avx512bw"); }
};

}  // namespace

#include "frame/row_kernels_wide.h"

const TRowKernels* RowKernels16() { return wide_rows::Kernels<TAvx512>(); }
#else
const TRowKernels* RowKernels16() { return nullptr; }
#endif
