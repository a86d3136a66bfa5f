// SPDX-License-Identifier: MIT
#include "frame/row_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

const TRowKernels* Usable(const TRowKernels* Kernels) {
  return Kernels != nullptr && Kernels->Usable() ? Kernels : nullptr;
}

// Out's pixels before the first that a block's store may start at (at most Pixels).
inline int32_t Head(const uint32_t* Out, int32_t Pixels, const TRowKernels& Kernels) {
  const auto Bytes = static_cast<uintptr_t>(Kernels.Lanes) * 4;
  const auto Misalignment = static_cast<int32_t>(reinterpret_cast<uintptr_t>(Out) % Bytes);
  return std::min(Pixels, Misalignment == 0 ? 0 : (static_cast<int32_t>(Bytes) - Misalignment) / 4);
}

// An output row made by Kernels in whole aligned blocks, and by One a pixel at a time before and
// after them.
template <typename TOne, typename TBlocks>
void InBlocks(uint32_t* Out, int32_t Pixels, const TRowKernels& Kernels, TOne One, TBlocks Blocks) {
  const int32_t First = Head(Out, Pixels, Kernels);
  const int32_t Count = (Pixels - First) / Kernels.Lanes, End = First + Count * Kernels.Lanes;
  for (int32_t X = 0; X < First; ++X) One(X);
  Blocks(First, static_cast<size_t>(Count));
  for (int32_t X = End; X < Pixels; ++X) One(X);
}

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

const TRowKernels* RowKernelsHere() {
  static const TRowKernels* const Widest = RowKernelsFor(16) != nullptr ? RowKernelsFor(16) : RowKernelsFor(8);
  return Widest;
}

const TRowKernels* RowKernelsFor(int32_t Lanes) {
  if (Lanes == 16) return Usable(RowKernels16());
  if (Lanes == 8) return Usable(RowKernels8());
  return nullptr;
}

TRowScaler::TRowScaler(const std::vector<TTap>& Taps, int32_t SourceWidth, const TRowKernels* Kernels)
    : Width_(static_cast<int32_t>(Taps.size())), Taps_(Taps) {
  for (const TTap& Tap : Taps) {
    if (!Runs_.empty() && Runs_.back().Tap == Tap)
      ++Runs_.back().Count;
    else
      Runs_.push_back(TRun{Tap, 1});
  }
  if (Kernels == nullptr) return;
  const int32_t Lanes = Kernels->Lanes;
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
  if (!Bases_.empty()) Kernels_ = Kernels;
  TailStart_ = static_cast<int32_t>(Bases_.size()) * Lanes;
}

void TRowScaler::Scale(const uint32_t* Source, uint32_t* Output) const {
  if (Kernels_ == nullptr) {
    uint32_t* At = Output;
    for (const TRun& Run : Runs_) {
      const uint32_t Pixel = Source[Run.Tap.First];
      const uint32_t Value = Run.Tap.Weight == 0 ? Pixel : Mix(Pixel, Source[Run.Tap.First + 1], Run.Tap.Weight);
      if (Run.Count <= ShortRun) {
        // A short run written whole, in a loop the compiler unrolls: what lies past the run is
        // written over by the next (the output has room for the last run's excess).
        for (int32_t I = 0; I < ShortRun; ++I) At[I] = Value;
      } else {
        std::fill_n(At, Run.Count, Value);
      }
      At += Run.Count;
    }
    return;
  }
  Kernels_->ScaleBlocks(Bases_.data(), Places_.data(), WeightsLow_.data(), WeightsHigh_.data(), Bases_.size(), Source,
                        Output);
  for (int32_t X = TailStart_; X < Width_; ++X) {
    const TTap& Tap = Taps_[static_cast<size_t>(X)];
    Output[X] = Tap.Weight == 0 ? Source[Tap.First] : Mix(Source[Tap.First], Source[Tap.First + 1], Tap.Weight);
  }
}

void BlendRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, int32_t Pixels,
               const TRowKernels* Kernels) {
  if (Kernels == nullptr) {
    BlendRowsBytes(A, B, Weight, Out, Pixels);
    return;
  }
  InBlocks(
      Out, Pixels, *Kernels, [&](int32_t X) { Out[X] = Mix(A[X], B[X], Weight); },
      [&](int32_t X, size_t Blocks) { Kernels->BlendRows(A + X, B + X, Weight, Out + X, Blocks); });
}

void CopyRow(const uint32_t* From, uint32_t* Out, int32_t Pixels, const TRowKernels* Kernels) {
  if (Kernels == nullptr) {
    std::memcpy(Out, From, static_cast<size_t>(Pixels) * 4);
    return;
  }
  InBlocks(
      Out, Pixels, *Kernels, [&](int32_t X) { Out[X] = From[X]; },
      [&](int32_t X, size_t Blocks) { Kernels->CopyRow(From + X, Out + X, Blocks); });
}

void FinishRows(const TRowKernels* Kernels) {
  if (Kernels != nullptr) Kernels->Finish();
}
