// SPDX-License-Identifier: MIT
#include "frame/row_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELKOR_ROW_SCALER_AVX2 1
#endif

namespace {

constexpr uint32_t WeightOne = 256;
// Runs of at most this many output pixels are written in one go (scales up to 4).
constexpr int32_t ShortRun = 4;

// A and B mixed, B by Weight / 256, each byte on its own and rounded: two bytes at a time, each in
// a 16-bit lane that cannot overflow (255 * 256 + 128 < 65536).
inline uint32_t Mix(uint32_t A, uint32_t B, uint32_t Weight) {
  const uint32_t Rest = WeightOne - Weight;
  const uint32_t Even = (((A & 0xFF00FFu) * Rest + (B & 0xFF00FFu) * Weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t Odd = ((A >> 8 & 0xFF00FFu) * Rest + (B >> 8 & 0xFF00FFu) * Weight + 0x800080u) & 0xFF00FF00u;
  return Even | Odd;
}

#ifdef VELKOR_ROW_SCALER_AVX2
bool HasAvx2() {
  // Asked before main, maybe before the compiler's own start-up code has asked.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}

// Each block's eight sources and their right neighbours, picked out of eight neighbouring pixels by
// one permutation each, then blended in 16-bit lanes as A * 256 + (B - A) * Weight + 128: modulo
// 2^16 that is Mix's A * (256 - Weight) + B * Weight + 128, which never leaves 16 bits, so the
// bytes are Mix's.
__attribute__((target("avx2"))) inline __m256i Blend(__m256i A, __m256i B, const uint16_t* Weights) {
  const __m256i Weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Weights));
  const __m256i Sum = _mm256_add_epi16(_mm256_slli_epi16(A, 8), _mm256_mullo_epi16(_mm256_sub_epi16(B, A), Weight));
  return _mm256_srli_epi16(_mm256_add_epi16(Sum, _mm256_set1_epi16(128)), 8);
}

template <typename TBlock>
__attribute__((target("avx2"))) void ScaleBlocks(const TBlock* Blocks, size_t Count, const uint32_t* Source,
                                                 uint32_t* Output) {
  const __m256i Zero = _mm256_setzero_si256();
  for (size_t Index = 0; Index < Count; ++Index) {
    const TBlock& Block = Blocks[Index];
    const __m256i Places = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Block.Places));
    const uint32_t* From = Source + Block.Base;
    const __m256i A = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(From)), Places);
    const __m256i B =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + 1)), Places);
    // Per 128-bit lane, the low half holds pixels 0 and 1 (4 and 5), the high half 2 and 3 (6 and 7).
    const __m256i Low = Blend(_mm256_unpacklo_epi8(A, Zero), _mm256_unpacklo_epi8(B, Zero), Block.WeightsLow);
    const __m256i High = Blend(_mm256_unpackhi_epi8(A, Zero), _mm256_unpackhi_epi8(B, Zero), Block.WeightsHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Output + Index * 8), _mm256_packus_epi16(Low, High));
  }
}
// Output rows are written past the caches (streaming stores): nothing here reads them again, and
// the presented surface is read by another process or device, so the caches keep our own rows and
// memory sees one write per pixel rather than a read for ownership and a write. Pixels before the
// first 32-byte boundary and after the last are stored plainly: Head is how many come first.
inline int32_t Head(const uint32_t* Out, int32_t Pixels) {
  const auto Misalignment = static_cast<int32_t>(reinterpret_cast<uintptr_t>(Out) & 31) / 4;
  return std::min(Pixels, Misalignment == 0 ? 0 : 8 - Misalignment);
}

__attribute__((target("avx2"))) inline __m256i BlendEight(const uint32_t* A, const uint32_t* B,
                                                          const uint16_t* Weights) {
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i Above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(A));
  const __m256i Below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(B));
  const __m256i Low = Blend(_mm256_unpacklo_epi8(Above, Zero), _mm256_unpacklo_epi8(Below, Zero), Weights);
  const __m256i High = Blend(_mm256_unpackhi_epi8(Above, Zero), _mm256_unpackhi_epi8(Below, Zero), Weights);
  return _mm256_packus_epi16(Low, High);
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out,
                                                   int32_t Pixels) {
  uint16_t Weights[16];
  std::fill_n(Weights, 16, static_cast<uint16_t>(Weight));
  int32_t X = 0;
  for (const int32_t First = Head(Out, Pixels); X < First; ++X) Out[X] = Mix(A[X], B[X], Weight);
  for (; X + 8 <= Pixels; X += 8)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(Out + X), BlendEight(A + X, B + X, Weights));
  for (; X < Pixels; ++X) Out[X] = Mix(A[X], B[X], Weight);
}

__attribute__((target("avx2"))) void CopyRowAvx2(const uint32_t* From, uint32_t* Out, int32_t Pixels) {
  int32_t X = 0;
  for (const int32_t First = Head(Out, Pixels); X < First; ++X) Out[X] = From[X];
  for (; X + 8 <= Pixels; X += 8)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(Out + X),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + X)));
  for (; X < Pixels; ++X) Out[X] = From[X];
}
#else
bool HasAvx2() { return false; }
#endif

// Written over bytes, so that the compiler vectorizes it with 16-bit multiplies on any x86-64 (and
// NEON, and WebAssembly SIMD); the same rounding as Mix.
void BlendRowsBytes(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, int32_t Pixels) {
  const auto* ABytes = reinterpret_cast<const uint8_t*>(A);
  const auto* BBytes = reinterpret_cast<const uint8_t*>(B);
  auto* OutBytes = reinterpret_cast<uint8_t*>(Out);
  const auto Rest = static_cast<uint16_t>(WeightOne - Weight), Mixed = static_cast<uint16_t>(Weight);
  const int32_t Bytes = Pixels * 4;
  for (int32_t I = 0; I < Bytes; ++I) {
    // Kept to 16 bits, as the vector lanes are.
    const auto Sum = static_cast<uint16_t>(ABytes[I] * Rest + BBytes[I] * Mixed + 128);
    OutBytes[I] = static_cast<uint8_t>(Sum >> 8);
  }
}

const bool Avx2 = HasAvx2();

}  // namespace

void CopyRow(const uint32_t* From, uint32_t* Out, int32_t Pixels) {
#ifdef VELKOR_ROW_SCALER_AVX2
  if (Avx2) {
    CopyRowAvx2(From, Out, Pixels);
    return;
  }
#endif
  std::memcpy(Out, From, static_cast<size_t>(Pixels) * 4);
}

void FinishRows() {
#ifdef VELKOR_ROW_SCALER_AVX2
  // Streamed stores are seen by others only after a fence.
  if (Avx2) _mm_sfence();
#endif
}

void BlendRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, int32_t Pixels) {
#ifdef VELKOR_ROW_SCALER_AVX2
  if (Avx2) {
    BlendRowsAvx2(A, B, Weight, Out, Pixels);
    return;
  }
#endif
  BlendRowsBytes(A, B, Weight, Out, Pixels);
}

TRowScaler::TRowScaler(const std::vector<TTap>& Taps, int32_t SourceWidth, bool Vectors)
    : Width_(static_cast<int32_t>(Taps.size())), Taps_(Taps) {
  for (const TTap& Tap : Taps) {
    if (!Runs_.empty() && Runs_.back().Tap == Tap)
      ++Runs_.back().Count;
    else
      Runs_.push_back(TRun{Tap, 1});
  }
  if (!Vectors || !Avx2) return;
  // Eight neighbouring sources hold a block's eight only where the row is not made narrower.
  for (int32_t Start = 0; Start + 8 <= Width_; Start += 8) {
    TBlock Block;
    Block.Base = Taps[static_cast<size_t>(Start)].First;
    bool Fits = Block.Base + 9 <= SourceWidth;
    for (int32_t I = 0; I < 8 && Fits; ++I) {
      const TTap& Tap = Taps[static_cast<size_t>(Start + I)];
      Block.Places[I] = Tap.First - Block.Base;
      Fits = Block.Places[I] >= 0 && Block.Places[I] < 8;
      // Four bytes of a pixel per weight; pixels 0, 1, 4, 5 low, 2, 3, 6, 7 high.
      uint16_t* Lanes = (I & 2) == 0 ? Block.WeightsLow : Block.WeightsHigh;
      const int32_t Lane = (I & 1) + (I & 4) / 2;
      std::fill_n(Lanes + Lane * 4, 4, static_cast<uint16_t>(Tap.Weight));
    }
    if (!Fits) break;
    Blocks_.push_back(Block);
  }
  TailStart_ = static_cast<int32_t>(Blocks_.size()) * 8;
}

void TRowScaler::Scale(const uint32_t* Source, uint32_t* Output) const {
  if (Blocks_.empty()) {
    uint32_t* At = Output;
    for (const TRun& Run : Runs_) {
      const uint32_t Pixel = Source[Run.Tap.First];
      const uint32_t Value = Run.Tap.Weight == 0 ? Pixel : Mix(Pixel, Source[Run.Tap.First + 1], Run.Tap.Weight);
      if (Run.Count <= ShortRun) {
        // Up to four at once, without a loop: what lies past the run is written over by the next
        // (the output has room for the last run's excess).
        At[0] = At[1] = At[2] = At[3] = Value;
      } else {
        std::fill_n(At, Run.Count, Value);
      }
      At += Run.Count;
    }
    return;
  }
#ifdef VELKOR_ROW_SCALER_AVX2
  ScaleBlocks(Blocks_.data(), Blocks_.size(), Source, Output);
#endif
  for (int32_t X = TailStart_; X < Width_; ++X) {
    const TTap& Tap = Taps_[static_cast<size_t>(X)];
    Output[X] = Tap.Weight == 0 ? Source[Tap.First] : Mix(Source[Tap.First], Source[Tap.First + 1], Tap.Weight);
  }
}
