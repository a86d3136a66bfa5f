// SPDX-License-Identifier: MIT
#include "app/window_scale.h"

#include <algorithm>
#include <cmath>

double WindowScaleFor(int32_t Asked, double Desktop, TSize Picture, TSize Usable) {
  // The user's own scale skips the fit test, so its window may exceed the usable area.
  if (Asked > 0) return Asked;
  const double Scale = std::max(Desktop, 1.0);
  const bool Known = Usable.Width > 0 && Usable.Height > 0;
  const auto Fits = [&](double S) {
    const TSize Client = ScaledSize(Picture, S);
    return !Known || (Client.Width <= Usable.Width && Client.Height <= Usable.Height);
  };
  if (Fits(Scale)) return Scale;
  // For 800 x 600 at 2.5 on 1920 x 1040 usable, 2 needs 1200 rows, so the result is 1, which is
  // never tested.
  double Whole = std::floor(Scale);
  while (Whole > 1 && !Fits(Whole)) --Whole;
  return Whole;
}
