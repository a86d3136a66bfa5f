// SPDX-License-Identifier: MIT
#include "frame/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// Two rows mixed, B by Weight / 256, byte by byte: written over bytes, so that the compiler
// vectorizes it with 16-bit multiplies on any x86-64 (and NEON, and WebAssembly SIMD); the same
// rounding as Mix.
void MixRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, int32_t Pixels) {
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

std::vector<TPictureScaler::TTap> TPictureScaler::Taps(int32_t Picture, int32_t Destination, int32_t Prescale) {
  std::vector<TTap> Taps(static_cast<size_t>(std::max(Destination, 0)));
  if (Picture <= 0) return Taps;
  const int64_t Scaled = int64_t{Picture} * Prescale;  // pixels after the whole-number scale
  const int64_t Denominator = 2 * int64_t{Destination};
  for (int32_t U = 0; U < Destination; ++U) {
    // Output pixel U's centre in the scaled-up picture, less half a pixel: the bilinear sample
    // lies between scaled pixels K and K + 1, Fraction / Denominator of the way. Never negative,
    // since the scaled-up picture is at least as large as the destination.
    const int64_t Numerator = std::max<int64_t>((2 * int64_t{U} + 1) * Scaled - Destination, 0);
    const int64_t K = Numerator / Denominator, Fraction = Numerator % Denominator;
    const auto First = static_cast<int32_t>(K / Prescale);
    const auto Next = static_cast<int32_t>(std::min(K + 1, Scaled - 1) / Prescale);
    TTap Tap{First, 0};
    if (Next != First) {
      // Rounded to the nearest 256th, a tie to even.
      const int64_t Scaled256 = Fraction * WeightOne, Whole = Scaled256 / Denominator;
      const int64_t Twice = 2 * (Scaled256 % Denominator);
      const auto Weight =
          static_cast<uint32_t>(Whole + (Twice > Denominator || (Twice == Denominator && (Whole & 1) != 0) ? 1 : 0));
      if (Weight >= WeightOne)
        Tap.First = Next;
      else
        Tap.Weight = Weight;
    }
    Taps[static_cast<size_t>(U)] = Tap;
  }
  return Taps;
}

TPictureScaler::TPictureScaler(TSize Picture, const TPictureFit& Fit) : Fit_(Fit) {
  const TRect& D = Fit.Destination;
  Rows_ = Taps(Picture.Height, D.Bottom - D.Top, Fit.Prescale);
  for (const TTap& Tap : Taps(Picture.Width, D.Right - D.Left, Fit.Prescale)) {
    if (!ColumnRuns_.empty() && ColumnRuns_.back().Tap == Tap)
      ++ColumnRuns_.back().Count;
    else
      ColumnRuns_.push_back(TRun{Tap, 1});
    ++Width_;
  }
  for (auto& Row : Across_) Row.resize(static_cast<size_t>(Width_ + ShortRun - 1));
}

const uint32_t* TPictureScaler::ScaledRow(const uint32_t* SourceRow, int32_t Row) {
  const int Slot = Row & 1;
  uint32_t* Out = Across_[Slot].data();
  if (AcrossRow_[Slot] == Row) return Out;
  uint32_t* At = Out;
  for (const TRun& Run : ColumnRuns_) {
    const uint32_t Pixel = SourceRow[Run.Tap.First];
    const uint32_t Value = Run.Tap.Weight == 0 ? Pixel : Mix(Pixel, SourceRow[Run.Tap.First + 1], Run.Tap.Weight);
    if (Run.Count <= ShortRun) {
      // Up to four at once, without a loop: what lies past the run is written over by the next
      // (the row has room for the last run's excess).
      At[0] = At[1] = At[2] = At[3] = Value;
    } else {
      for (int32_t I = 0; I < Run.Count; ++I) At[I] = Value;
    }
    At += Run.Count;
  }
  AcrossRow_[Slot] = Row;
  return Out;
}

void TPictureScaler::Scale(const uint32_t* Source, int32_t SourcePitchBytes, uint32_t* Output,
                           int32_t OutputPitchBytes) {
  const TRect& D = Fit_.Destination;
  const int32_t Width = Width_;
  if (Width == 0) return;
  // The source may be another frame's pixels in the same buffer: scaled rows are kept per frame only.
  AcrossRow_[0] = AcrossRow_[1] = -1;
  const auto SourceRow = [&](int32_t Row) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(Source) +
                                             static_cast<ptrdiff_t>(Row) * SourcePitchBytes);
  };
  const uint32_t* Previous = nullptr;
  TTap PreviousTap{-1, 0};
  for (int32_t V = 0; V < static_cast<int32_t>(Rows_.size()); ++V) {
    uint32_t* Out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(Output) +
                                                static_cast<ptrdiff_t>(D.Top + V) * OutputPitchBytes) +
                    D.Left;
    const TTap Tap = Rows_[static_cast<size_t>(V)];
    if (Tap == PreviousTap && Previous) {
      // Within a picture row: the output row above, again.
      std::memcpy(Out, Previous, static_cast<size_t>(Width) * 4);
    } else if (Tap.Weight == 0) {
      std::memcpy(Out, ScaledRow(SourceRow(Tap.First), Tap.First), static_cast<size_t>(Width) * 4);
    } else {
      const uint32_t* Above = ScaledRow(SourceRow(Tap.First), Tap.First);
      const uint32_t* Below = ScaledRow(SourceRow(Tap.First + 1), Tap.First + 1);
      MixRows(Above, Below, Tap.Weight, Out, Width);
    }
    Previous = Out;
    PreviousTap = Tap;
  }
}
