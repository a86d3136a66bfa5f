// SPDX-License-Identifier: MIT
// The form's screen shown larger on the window's surface (a full-screen mode that the compositor
// did not honour, full screen at the desktop's resolution, a scaled window): each whole frame is
// drawn where FitPicture puts the mode on the surface, as FitPicture says (TPictureScaler); the rest
// of the surface is black. The form copies whole frames only, onto surfaces of our own pixels (the
// window surface of every display the program takes): anything else is not drawn. Nothing is
// allocated per frame.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/picture_scaler.h"
#include "raster/display_surface.h"

struct SDL_Surface;

// What changed on the target: X, Y, Width, Height in its pixels (Width 0: nothing).
struct TChangedArea {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

class TScaledScreen {
 public:
  // BltFast onto a Mode-sized screen that is shown on Target: Source's rectangle R at (X, Y).
  TChangedArea BltFast(SDL_Surface& Target, TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source,
                       const TRect& R);

 private:
  // The target whose border was made black, and its size: SDL makes a new surface on a resize.
  const SDL_Surface* Prepared_ = nullptr;
  int32_t PreparedWidth_ = 0, PreparedHeight_ = 0;
  std::optional<TPictureScaler> Scaler_;  // for the prepared target
};
