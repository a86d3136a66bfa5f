// SPDX-License-Identifier: MIT
#include "frame/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
      const int64_t Scaled256 = Fraction * TRowScaler::WeightOne, Whole = Scaled256 / Denominator;
      const int64_t Twice = 2 * (Scaled256 % Denominator);
      const auto Weight =
          static_cast<uint32_t>(Whole + (Twice > Denominator || (Twice == Denominator && (Whole & 1) != 0) ? 1 : 0));
      if (Weight >= TRowScaler::WeightOne)
        Tap.First = Next;
      else
        Tap.Weight = Weight;
    }
    Taps[static_cast<size_t>(U)] = Tap;
  }
  return Taps;
}

TPictureScaler::TPictureScaler(TSize Picture, const TPictureFit& Fit, const TRowKernels* Kernels)
    : Fit_(Fit),
      Kernels_(Kernels),
      Rows_(Taps(Picture.Height, Fit.Destination.Bottom - Fit.Destination.Top, Fit.Prescale)),
      Columns_(Taps(Picture.Width, Fit.Destination.Right - Fit.Destination.Left, Fit.Prescale), Picture.Width,
               Kernels) {
  for (auto& Row : Across_) Row.resize(static_cast<size_t>(Columns_.OutputRoom()));
}

const uint32_t* TPictureScaler::ScaledRow(const uint32_t* SourceRow, int32_t Row) {
  const int Slot = Row & 1;
  uint32_t* Out = Across_[Slot].data();
  if (AcrossRow_[Slot] != Row) {
    Columns_.Scale(SourceRow, Out);
    AcrossRow_[Slot] = Row;
  }
  return Out;
}

void TPictureScaler::Scale(const uint32_t* Source, int32_t SourcePitchBytes, uint32_t* Output,
                           int32_t OutputPitchBytes) {
  const TRect& D = Fit_.Destination;
  const int32_t Width = Columns_.Width();
  if (Width == 0) return;
  // The source may be another frame's pixels in the same buffer: scaled rows are kept per frame only.
  AcrossRow_[0] = AcrossRow_[1] = -1;
  const auto SourceRow = [&](int32_t Row) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(Source) +
                                             static_cast<ptrdiff_t>(Row) * SourcePitchBytes);
  };
  const uint32_t* Previous = nullptr;  // the scaled row the output row above was made from
  const uint32_t* PreviousBelow = nullptr;
  TTap PreviousTap{-1, 0};
  for (int32_t V = 0; V < static_cast<int32_t>(Rows_.size()); ++V) {
    uint32_t* Out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(Output) +
                                                static_cast<ptrdiff_t>(D.Top + V) * OutputPitchBytes) +
                    D.Left;
    const TTap Tap = Rows_[static_cast<size_t>(V)];
    // Within a picture row the output row above comes again, made again from the rows it was
    // made from (the output is not read back).
    const uint32_t* Above = Tap == PreviousTap ? Previous : ScaledRow(SourceRow(Tap.First), Tap.First);
    if (Tap.Weight == 0) {
      CopyRow(Above, Out, Width, Kernels_);
    } else {
      const uint32_t* Below = Tap == PreviousTap ? PreviousBelow : ScaledRow(SourceRow(Tap.First + 1), Tap.First + 1);
      BlendRows(Above, Below, Tap.Weight, Out, Width, Kernels_);
      PreviousBelow = Below;
    }
    Previous = Above;
    PreviousTap = Tap;
  }
  FinishRows(Kernels_);
}
