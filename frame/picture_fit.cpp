// SPDX-License-Identifier: MIT
#include "frame/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// Fits a picture into an output with its proportions kept, centres it, and maps picture rectangles
// into the result. Products are formed in 64 bits before the division, and llrint rounds the
// quotient to a whole pixel.
int32_t Scaled(int64_t Value, int64_t Numerator, int64_t Denominator) {
  return static_cast<int32_t>(std::llrint(static_cast<double>(Value * Numerator) / static_cast<double>(Denominator)));
}

}  // namespace

TPictureFit FitPicture(TSize Picture, TSize Output) {
  int32_t Width = Output.Width, Height = Output.Height;
  // Cross-multiplied, so that a 4:3 output compares exactly.
  if (static_cast<int64_t>(Output.Width) * Picture.Height > static_cast<int64_t>(Output.Height) * Picture.Width)
    Width = Scaled(Output.Height, Picture.Width, Picture.Height);
  else
    Height = Scaled(Output.Width, Picture.Height, Picture.Width);
  const int32_t Left = (Output.Width - Width) / 2, Top = (Output.Height - Height) / 2;
  TPictureFit Fit{{Left, Top, Left + Width, Top + Height}, 1, TScaleFilter::SharpBilinear};
  // Nearest needs the same whole factor on both axes: 800 x 600 on 1600 x 1200 gives 2.
  if (Width % Picture.Width == 0 && Height == Width / Picture.Width * Picture.Height && Width >= Picture.Width) {
    Fit.Prescale = Width / Picture.Width;
    Fit.Filter = TScaleFilter::Nearest;
  } else {
    // The next whole number above the scale (the scale is the same on both axes, but for rounding).
    Fit.Prescale = std::max(
        1, std::max((Width + Picture.Width - 1) / Picture.Width, (Height + Picture.Height - 1) / Picture.Height));
  }
  return Fit;
}

TRect ScaledRect(const TPictureFit& Fit, TSize Picture, const TRect& Source) {
  const TRect& D = Fit.Destination;
  const int32_t Width = D.Right - D.Left, Height = D.Bottom - D.Top;
  // Edges are scaled separately, not as position plus size, so source rectangles that share an
  // edge still share it after rounding.
  return TRect{D.Left + Scaled(Source.Left, Width, Picture.Width), D.Top + Scaled(Source.Top, Height, Picture.Height),
               D.Left + Scaled(Source.Right, Width, Picture.Width),
               D.Top + Scaled(Source.Bottom, Height, Picture.Height)};
}
