// SPDX-License-Identifier: MIT
// Where a picture goes on an output that is larger than the mode it was made for (a compositor
// that gives a full-screen window the whole output instead of the emulated mode): the largest
// size with the picture's aspect that fits, centred, on black. Whole-number scales are drawn
// with sharp square pixels, others smoothly. Pure arithmetic: nothing here fails.
#pragma once

#include <cstdint>

#include "raster/display_surface.h"

struct TPictureFit {
  TRect Destination;       // on the output; Right and Bottom exclusive
  int32_t WholeScale = 0;  // N when every picture pixel becomes an N x N block, else 0 (smooth)
  friend bool operator==(const TPictureFit&, const TPictureFit&) = default;
};

TPictureFit FitPicture(TSize Picture, TSize Output);

// The part of the destination that Source (a rectangle of the picture) covers.
TRect ScaledRect(const TPictureFit& Fit, TSize Picture, const TRect& Source);
