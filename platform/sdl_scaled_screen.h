// SPDX-License-Identifier: MIT
// The screen of a full-screen mode that the compositor did not honour (it gave the window the
// whole output): each copy meant for the mode's screen is drawn scaled where FitPicture puts the
// mode on the window's surface, as FitPicture says (TPictureScaler, for the whole frame in the
// surface's own format, which is every frame the program shows); the rest of that surface is
// black. Nothing is allocated per frame; a surface SDL cannot scale into is left as it was.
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
  TScaledScreen() = default;
  ~TScaledScreen();
  TScaledScreen(const TScaledScreen&) = delete;
  TScaledScreen& operator=(const TScaledScreen&) = delete;

  // BltFast onto a Mode-sized screen that is shown on Target: Source's rectangle R at (X, Y).
  TChangedArea BltFast(SDL_Surface& Target, TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source,
                       const TRect& R);

 private:
  SDL_Surface* Picture_ = nullptr;  // SDL's view of the source's pixels, made once
  const uint32_t* PicturePixels_ = nullptr;
  // The target whose border was made black, and its size: SDL makes a new surface on a resize.
  const SDL_Surface* Prepared_ = nullptr;
  int32_t PreparedWidth_ = 0, PreparedHeight_ = 0;
  std::optional<TPictureScaler> Scaler_;  // for the prepared target
};
