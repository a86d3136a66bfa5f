// SPDX-License-Identifier: MIT
// How a picture is shown on an output of any size (a full screen that a compositor made larger
// than the mode, the page's canvas at any device scale): the largest size with the picture's
// aspect that the output holds, centred on black. At a whole-number scale every picture pixel
// becomes an exact square of output pixels. At any other scale the picture is scaled up by the
// next whole number with nearest pixels, then smoothly (bilinear) down to its size ("sharp
// bilinear"): every picture pixel is the same size, and an edge between two is soft over at most
// one output pixel, where plain bilinear blurs every edge and nearest pixels come out unevenly one
// or two output pixels wide. Pure arithmetic: nothing here fails.
#pragma once

#include <cstdint>

#include "raster/display_surface.h"

enum class TScaleFilter {
  Nearest,        // a whole-number scale: blocks of Prescale x Prescale output pixels
  SharpBilinear,  // Prescale times with nearest pixels, then bilinear to the destination
};

struct TPictureFit {
  TRect Destination;     // on the output; Right and Bottom exclusive
  int32_t Prescale = 1;  // the whole number the picture is first scaled by
  TScaleFilter Filter = TScaleFilter::Nearest;
  friend bool operator==(const TPictureFit&, const TPictureFit&) = default;
};

TPictureFit FitPicture(TSize Picture, TSize Output);

// The part of the destination that Source (a rectangle of the picture) covers.
TRect ScaledRect(const TPictureFit& Fit, TSize Picture, const TRect& Source);
