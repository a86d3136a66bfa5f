// SPDX-License-Identifier: MIT
#include "platform/sdl_scaled_screen.h"

#include <SDL.h>

#include "frame/picture_fit.h"
#include "platform/sdl_frame_format.h"

// Draws a whole frame where FitPicture puts it on the target and returns the area the caller has
// to push to the window, blackening the surface and making the scaler only when the target or its
// size changes.
TChangedArea TScaledScreen::BltFast(SDL_Surface& Target, TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source,
                                    const TRect& R) {
  TChangedArea Changed{};
  const TPictureFit Fit = FitPicture(Mode, TSize{Target.w, Target.h});
  if (&Target != Prepared_ || Target.w != PreparedWidth_ || Target.h != PreparedHeight_) {
    SDL_FillRect(&Target, nullptr, 0);
    Prepared_ = &Target;
    PreparedWidth_ = Target.w;
    PreparedHeight_ = Target.h;
    Scaler_.emplace(Mode, Fit);
    Changed = {0, 0, Target.w, Target.h};
  }
  const bool WholeFrame = X == 0 && Y == 0 && R == TRect{0, 0, Mode.Width, Mode.Height} && Source.Width == Mode.Width &&
                          Source.Height == Mode.Height;
  if (!WholeFrame || !HoldsFramePixels(Target.format->format) || SDL_LockSurface(&Target) != 0) return Changed;
  Scaler_->Scale(Source.Pixels, Source.PitchBytes, static_cast<uint32_t*>(Target.pixels), Target.pitch);
  SDL_UnlockSurface(&Target);
  // The black fill has to reach the window too, so a newly prepared target reports its whole
  // surface; later frames report the picture's rectangle alone.
  if (Changed.Width > 0) return Changed;
  const TRect& D = Fit.Destination;
  return {D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top};
}
