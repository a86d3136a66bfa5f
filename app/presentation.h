// SPDX-License-Identifier: MIT
// Where a finished frame goes on the screen (FormPaint's rule), as a pure function. Full screen:
// the whole view at (0, 0), active or not. Windowed: nothing while the form is not active;
// otherwise the view at the client origin, clipped against the screen's left, right, bottom and
// (unlike the original, which wrote above the screen) top edges. Equality does not clip.
#pragma once

#include <cstdint>

#include "raster/display_surface.h"

struct TPresentation {
  bool Present;  // false: nothing is copied this time
  TRect Source;  // rectangle of the back buffer
  int32_t X, Y;  // where its top-left corner lands on the screen
  friend bool operator==(const TPresentation&, const TPresentation&) = default;
};

struct TPoint {
  int32_t X, Y;
};

TPresentation PresentationFor(bool Fullscreen, bool Active, TPoint ClientOrigin, TSize Screen, TSize View);
