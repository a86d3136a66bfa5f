// SPDX-License-Identifier: MIT
#include "platform/sdl_scaled_screen.h"

#include <SDL.h>

#include "frame/picture_fit.h"

// Draws frames meant for a mode's screen onto a target surface of another size. BltFast keeps
// SDL's wrapper around the source pixels until their address or size changes, and the scaler until
// the target does, when it also blackens the target. Whole frames in the target's format go
// through the scaler, the rest through SDL. The wrapper does not own the pixels, so freeing it
// leaves the source intact.
TScaledScreen::~TScaledScreen() { SDL_FreeSurface(Picture_); }

TChangedArea TScaledScreen::BltFast(SDL_Surface& Target, TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source,
                                    const TRect& R) {
  if (!Picture_ || PicturePixels_ != Source.Pixels || Picture_->w != Source.Width || Picture_->h != Source.Height) {
    SDL_FreeSurface(Picture_);
    // SDL only reads it: the source stays read-only.
    Picture_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(Source.Pixels), Source.Width, Source.Height, 32,
                                                  Source.PitchBytes, SDL_PIXELFORMAT_RGB888);
    PicturePixels_ = Picture_ ? Source.Pixels : nullptr;
    if (!Picture_) return {};
  }
  TChangedArea Changed{};
  const TPictureFit Fit = FitPicture(Mode, TSize{Target.w, Target.h});
  if (&Target != Prepared_ || Target.w != PreparedWidth_ || Target.h != PreparedHeight_) {
    SDL_FillRect(&Target, nullptr, 0);
    Prepared_ = &Target;
    PreparedWidth_ = Target.w;
    PreparedHeight_ = Target.h;
    Scaler_.emplace(Mode, Fit);
    // The fill touched the entire target, so all of it is reported, even if the copy below is
    // empty or fails.
    Changed = {0, 0, Target.w, Target.h};
  }

  // R's size is first moved to (X, Y) in mode pixels, then scaled: R {10, 10, 30, 20} at (5, 5)
  // becomes {5, 5, 25, 15} before ScaledRect.
  const TRect To = ScaledRect(Fit, Mode, TRect{X, Y, X + (R.Right - R.Left), Y + (R.Bottom - R.Top)});
  SDL_Rect From{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
  SDL_Rect Destination{To.Left, To.Top, To.Right - To.Left, To.Bottom - To.Top};
  if (From.w <= 0 || From.h <= 0 || Destination.w <= 0 || Destination.h <= 0) return Changed;
  const bool SameFormat = Target.format->format == Picture_->format->format;
  const bool WholeFrame = X == 0 && Y == 0 && R == TRect{0, 0, Mode.Width, Mode.Height} && Source.Width == Mode.Width &&
                          Source.Height == Mode.Height;
  int Result = -1;
  // The lock is tried last, only when the scaler can be used; if it fails, the frame falls through
  // to SDL's stretch below.
  if (SameFormat && WholeFrame && SDL_LockSurface(&Target) == 0) {
    Scaler_->Scale(Source.Pixels, Source.PitchBytes, static_cast<uint32_t*>(Target.pixels), Target.pitch);
    SDL_UnlockSurface(&Target);
    Result = 0;
  } else if (!SameFormat) {
    Result = SDL_BlitScaled(Picture_, &From, &Target, &Destination);  // converts, nearest pixel
  } else {
    // A part of a frame: the same rule, by SDL, without the sharpening step (no frame shows so).
    Result = Fit.Filter == TScaleFilter::Nearest ? SDL_SoftStretch(Picture_, &From, &Target, &Destination)
                                                 : SDL_SoftStretchLinear(Picture_, &From, &Target, &Destination);
  }
  // After a failed copy Changed is either empty or the whole target; a fresh blackening also
  // outranks the smaller copied rectangle.
  if (Result != 0 || Changed.Width > 0) return Changed;
  return {Destination.x, Destination.y, Destination.w, Destination.h};
}
