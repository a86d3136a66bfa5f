// SPDX-License-Identifier: MIT
#include "platform/picture_fit.h"

#include <cmath>

namespace {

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
  TPictureFit Fit{{Left, Top, Left + Width, Top + Height}, 0};
  if (Width % Picture.Width == 0 && Height == Width / Picture.Width * Picture.Height)
    Fit.WholeScale = Width / Picture.Width;
  return Fit;
}

TRect ScaledRect(const TPictureFit& Fit, TSize Picture, const TRect& Source) {
  const TRect& D = Fit.Destination;
  const int32_t Width = D.Right - D.Left, Height = D.Bottom - D.Top;
  return TRect{D.Left + Scaled(Source.Left, Width, Picture.Width), D.Top + Scaled(Source.Top, Height, Picture.Height),
               D.Left + Scaled(Source.Right, Width, Picture.Width),
               D.Top + Scaled(Source.Bottom, Height, Picture.Height)};
}
