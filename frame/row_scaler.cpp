// SPDX-License-Identifier: MIT
#include "frame/row_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELKOR_ROW_VECTORS 1
#endif

namespace {

constexpr uint32_t WeightOne = TRowScaler::WeightOne;

// A and B mixed, B by Weight / 256, each byte on its own and rounded: two bytes at a time, each in
// a 16-bit lane that cannot overflow (255 * 256 + 128 < 65536).
inline uint32_t Mix(uint32_t A, uint32_t B, uint32_t Weight) {
  const uint32_t Rest = WeightOne - Weight;
  const uint32_t Even = (((A & 0xFF00FFu) * Rest + (B & 0xFF00FFu) * Weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t Odd = ((A >> 8 & 0xFF00FFu) * Rest + (B >> 8 & 0xFF00FFu) * Weight + 0x800080u) & 0xFF00FF00u;
  return Even | Odd;
}

// Pixels before the first Bytes-aligned one of Out (at most Pixels).
inline int32_t Head(const uint32_t* Out, int32_t Pixels, int32_t Bytes) {
  const auto Misalignment = static_cast<int32_t>(reinterpret_cast<uintptr_t>(Out) % static_cast<uintptr_t>(Bytes));
  return std::min(Pixels, Misalignment == 0 ? 0 : (Bytes - Misalignment) / 4);
}

// How many output pixels the processor makes at a time: 16 (AVX-512), 8 (AVX2) or 0 (one by one).
int32_t LanesHere() {
#ifdef VELKOR_ROW_VECTORS
  // Asked before main, maybe before the compiler's own start-up code has asked.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return 16;
  if (__builtin_cpu_supports("avx2")) return 8;
#endif
  return 0;
}
const int32_t Lanes = LanesHere();

#ifdef VELKOR_ROW_VECTORS
// The vector ways. A block's sources and their right neighbours are picked out of neighbouring
// pixels by one permutation each, then blended in 16-bit lanes as A * 256 + (B - A) * Weight + 128:
// modulo 2^16 that is Mix's A * (256 - Weight) + B * Weight + 128, which never leaves 16 bits, so
// the bytes are Mix's. Per 128-bit lane the low half holds the lane's pixels 0 and 1, the high half
// 2 and 3. Output rows are written past the caches (streaming stores): nothing here reads them
// again, and the presented surface is read by another process or device, so the caches keep our
// own rows and memory sees one write per pixel rather than a read for ownership and a write.

__attribute__((target("avx2"))) inline __m256i Blend(__m256i A, __m256i B, __m256i Weight) {
  const __m256i Sum = _mm256_add_epi16(_mm256_slli_epi16(A, 8), _mm256_mullo_epi16(_mm256_sub_epi16(B, A), Weight));
  return _mm256_srli_epi16(_mm256_add_epi16(Sum, _mm256_set1_epi16(128)), 8);
}

__attribute__((target("avx2"))) inline __m256i BlendPixels(__m256i A, __m256i B, __m256i Low, __m256i High) {
  const __m256i Zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(Blend(_mm256_unpacklo_epi8(A, Zero), _mm256_unpacklo_epi8(B, Zero), Low),
                             Blend(_mm256_unpackhi_epi8(A, Zero), _mm256_unpackhi_epi8(B, Zero), High));
}

__attribute__((target("avx512bw"))) inline __m512i Blend(__m512i A, __m512i B, __m512i Weight) {
  const __m512i Sum = _mm512_add_epi16(_mm512_slli_epi16(A, 8), _mm512_mullo_epi16(_mm512_sub_epi16(B, A), Weight));
  return _mm512_srli_epi16(_mm512_add_epi16(Sum, _mm512_set1_epi16(128)), 8);
}

__attribute__((target("avx512bw"))) inline __m512i BlendPixels(__m512i A, __m512i B, __m512i Low, __m512i High) {
  const __m512i Zero = _mm512_setzero_si512();
  return _mm512_packus_epi16(Blend(_mm512_unpacklo_epi8(A, Zero), _mm512_unpacklo_epi8(B, Zero), Low),
                             Blend(_mm512_unpackhi_epi8(A, Zero), _mm512_unpackhi_epi8(B, Zero), High));
}

template <typename T>
const T* As(const void* At) {
  return static_cast<const T*>(At);
}

__attribute__((target("avx2"))) void ScaleBlocks8(const int32_t* Bases, const int32_t* Places, const uint16_t* Low,
                                                  const uint16_t* High, size_t Count, const uint32_t* Source,
                                                  uint32_t* Output) {
  for (size_t Block = 0; Block < Count; ++Block) {
    const __m256i Where = _mm256_loadu_si256(As<__m256i>(Places + Block * 8));
    const uint32_t* From = Source + Bases[Block];
    const __m256i A = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(As<__m256i>(From)), Where);
    const __m256i B = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(As<__m256i>(From + 1)), Where);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Output + Block * 8),
                        BlendPixels(A, B, _mm256_loadu_si256(As<__m256i>(Low + Block * 16)),
                                    _mm256_loadu_si256(As<__m256i>(High + Block * 16))));
  }
}

__attribute__((target("avx512bw"))) void ScaleBlocks16(const int32_t* Bases, const int32_t* Places, const uint16_t* Low,
                                                       const uint16_t* High, size_t Count, const uint32_t* Source,
                                                       uint32_t* Output) {
  for (size_t Block = 0; Block < Count; ++Block) {
    const __m512i Where = _mm512_loadu_si512(Places + Block * 16);
    // Masked with every lane kept: GCC 12 takes the unmasked form's undefined operand for an
    // uninitialized one.
    constexpr __mmask16 AllLanes = 0xFFFF;
    const uint32_t* From = Source + Bases[Block];
    const __m512i A = _mm512_maskz_permutexvar_epi32(AllLanes, Where, _mm512_loadu_si512(From));
    const __m512i B = _mm512_maskz_permutexvar_epi32(AllLanes, Where, _mm512_loadu_si512(From + 1));
    _mm512_storeu_si512(Output + Block * 16,
                        BlendPixels(A, B, _mm512_loadu_si512(Low + Block * 32), _mm512_loadu_si512(High + Block * 32)));
  }
}

__attribute__((target("avx2"))) void BlendRows8(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out,
                                                int32_t Pixels) {
  const __m256i Weights = _mm256_set1_epi16(static_cast<int16_t>(Weight));
  int32_t X = 0;
  for (const int32_t First = Head(Out, Pixels, 32); X < First; ++X) Out[X] = Mix(A[X], B[X], Weight);
  for (; X + 8 <= Pixels; X += 8)
    _mm256_stream_si256(
        reinterpret_cast<__m256i*>(Out + X),
        BlendPixels(_mm256_loadu_si256(As<__m256i>(A + X)), _mm256_loadu_si256(As<__m256i>(B + X)), Weights, Weights));
  for (; X < Pixels; ++X) Out[X] = Mix(A[X], B[X], Weight);
}

__attribute__((target("avx512bw"))) void BlendRows16(const uint32_t* A, const uint32_t* B, uint32_t Weight,
                                                     uint32_t* Out, int32_t Pixels) {
  const __m512i Weights = _mm512_set1_epi16(static_cast<int16_t>(Weight));
  int32_t X = 0;
  for (const int32_t First = Head(Out, Pixels, 64); X < First; ++X) Out[X] = Mix(A[X], B[X], Weight);
  for (; X + 16 <= Pixels; X += 16)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(Out + X),
                        BlendPixels(_mm512_loadu_si512(A + X), _mm512_loadu_si512(B + X), Weights, Weights));
  for (; X < Pixels; ++X) Out[X] = Mix(A[X], B[X], Weight);
}

__attribute__((target("avx2"))) void CopyRow8(const uint32_t* From, uint32_t* Out, int32_t Pixels) {
  int32_t X = 0;
  for (const int32_t First = Head(Out, Pixels, 32); X < First; ++X) Out[X] = From[X];
  for (; X + 8 <= Pixels; X += 8)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(Out + X), _mm256_loadu_si256(As<__m256i>(From + X)));
  for (; X < Pixels; ++X) Out[X] = From[X];
}

__attribute__((target("avx512bw"))) void CopyRow16(const uint32_t* From, uint32_t* Out, int32_t Pixels) {
  int32_t X = 0;
  for (const int32_t First = Head(Out, Pixels, 64); X < First; ++X) Out[X] = From[X];
  for (; X + 16 <= Pixels; X += 16)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(Out + X), _mm512_loadu_si512(From + X));
  for (; X < Pixels; ++X) Out[X] = From[X];
}
#endif

// Written over bytes, so that the compiler vectorizes it with 16-bit multiplies on any processor
// (SSE2, NEON, WebAssembly SIMD); the same rounding as Mix.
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

}  // namespace

TRowScaler::TRowScaler(const std::vector<TTap>& Taps, int32_t SourceWidth, bool Vectors)
    : Width_(static_cast<int32_t>(Taps.size())), Taps_(Taps) {
  for (const TTap& Tap : Taps) {
    if (!Runs_.empty() && Runs_.back().Tap == Tap)
      ++Runs_.back().Count;
    else
      Runs_.push_back(TRun{Tap, 1});
  }
  if (!Vectors || Lanes == 0) return;
  // A block's sources lie among Lanes neighbouring pixels only where the row is not made narrower.
  std::vector<int32_t> Places(static_cast<size_t>(Lanes));
  std::vector<uint16_t> Low(static_cast<size_t>(Lanes) * 2), High(Low.size());
  for (int32_t Start = 0; Start + Lanes <= Width_; Start += Lanes) {
    const int32_t Base = Taps[static_cast<size_t>(Start)].First;
    bool Fits = Base + Lanes + 1 <= SourceWidth;
    for (int32_t I = 0; I < Lanes && Fits; ++I) {
      const TTap& Tap = Taps[static_cast<size_t>(Start) + static_cast<size_t>(I)];
      Places[static_cast<size_t>(I)] = Tap.First - Base;
      Fits = Tap.First >= Base && Tap.First < Base + Lanes;
      // Four bytes of a pixel per weight: pixels 0 and 1 of each group of four low, 2 and 3 high.
      uint16_t* Lane = (I & 2) == 0 ? Low.data() : High.data();
      std::fill_n(Lane + static_cast<ptrdiff_t>(I / 4 * 2 + (I & 1)) * 4, 4, static_cast<uint16_t>(Tap.Weight));
    }
    if (!Fits) break;
    Bases_.push_back(Base);
    Places_.insert(Places_.end(), Places.begin(), Places.end());
    WeightsLow_.insert(WeightsLow_.end(), Low.begin(), Low.end());
    WeightsHigh_.insert(WeightsHigh_.end(), High.begin(), High.end());
  }
  Lanes_ = Bases_.empty() ? 0 : Lanes;
  TailStart_ = static_cast<int32_t>(Bases_.size()) * Lanes_;
}

void TRowScaler::Scale(const uint32_t* Source, uint32_t* Output) const {
  if (Lanes_ == 0) {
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
#ifdef VELKOR_ROW_VECTORS
  (Lanes_ == 16 ? ScaleBlocks16 : ScaleBlocks8)(Bases_.data(), Places_.data(), WeightsLow_.data(), WeightsHigh_.data(),
                                                Bases_.size(), Source, Output);
#endif
  for (int32_t X = TailStart_; X < Width_; ++X) {
    const TTap& Tap = Taps_[static_cast<size_t>(X)];
    Output[X] = Tap.Weight == 0 ? Source[Tap.First] : Mix(Source[Tap.First], Source[Tap.First + 1], Tap.Weight);
  }
}

void BlendRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, int32_t Pixels) {
#ifdef VELKOR_ROW_VECTORS
  if (Lanes != 0) {
    (Lanes == 16 ? BlendRows16 : BlendRows8)(A, B, Weight, Out, Pixels);
    return;
  }
#endif
  BlendRowsBytes(A, B, Weight, Out, Pixels);
}

void CopyRow(const uint32_t* From, uint32_t* Out, int32_t Pixels) {
#ifdef VELKOR_ROW_VECTORS
  if (Lanes != 0) {
    (Lanes == 16 ? CopyRow16 : CopyRow8)(From, Out, Pixels);
    return;
  }
#endif
  std::memcpy(Out, From, static_cast<size_t>(Pixels) * 4);
}

void FinishRows() {
#ifdef VELKOR_ROW_VECTORS
  // Streamed stores are seen by others only after a fence.
  if (Lanes != 0) _mm_sfence();
#endif
}
