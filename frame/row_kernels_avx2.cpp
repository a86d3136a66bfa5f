// SPDX-License-Identifier: MIT
// Eight output pixels at a time, with AVX2: the build compiles this unit alone with -mavx2 (on
// x86-64; elsewhere it has no kernels).
#include "frame/row_kernels.h"

#ifdef __AVX2__
#include <immintrin.h>

namespace {

// Supplies the eight-pixel operations from which the shared templates build their kernels;
// RowKernels8 hands out the resulting table, or null when compiled without AVX2.
struct TAvx2 {
  using TVector = __m256i;
  static constexpr int32_t Lanes = 8;
  static TVector Load(const void* At) { return _mm256_loadu_si256(static_cast<const TVector*>(At)); }
  static void Store(void* At, TVector Value) { _mm256_storeu_si256(static_cast<TVector*>(At), Value); }
  // Needs a 32-byte aligned address, or it faults; Load and Store take any.
  static void Stream(void* At, TVector Value) { _mm256_stream_si256(static_cast<TVector*>(At), Value); }
  // Crosses the 128-bit halves, so a place 0 to 7 reaches any loaded pixel.
  static TVector Gather(TVector Pixels, TVector Places) { return _mm256_permutevar8x32_epi32(Pixels, Places); }
  static TVector Words(uint16_t Word) { return _mm256_set1_epi16(static_cast<int16_t>(Word)); }
  static TVector BytesLow(TVector Value) { return _mm256_unpacklo_epi8(Value, _mm256_setzero_si256()); }
  static TVector BytesHigh(TVector Value) { return _mm256_unpackhi_epi8(Value, _mm256_setzero_si256()); }
  // Works per 128-bit half, as the unpacks do, so pixel order is restored.
  static TVector Pack(TVector Low, TVector High) { return _mm256_packus_epi16(Low, High); }
  static TVector Add(TVector A, TVector B) { return _mm256_add_epi16(A, B); }
  static TVector Subtract(TVector A, TVector B) { return _mm256_sub_epi16(A, B); }
  // Keeps the low 16 bits, so a negative difference works modulo 2^16: A 200, B 100, Weight 64
  // gives 51200 - 6400 + 128 = 44928, then 175.
  static TVector Multiply(TVector A, TVector B) { return _mm256_mullo_epi16(A, B); }
  static TVector ByteUp(TVector Value) { return _mm256_slli_epi16(Value, 8); }
  // A logical shift, since sums may exceed 32767.
  static TVector ByteDown(TVector Value) { return _mm256_srli_epi16(Value, 8); }
  static bool Usable() { return __builtin_cpu_supports("avx2"); }
};

}  // namespace

#include "frame/row_kernels_wide.h"

const TRowKernels* RowKernels8() { return wide_rows::Kernels<TAvx2>(); }
#else
const TRowKernels* RowKernels8() { return nullptr; }
#endif
