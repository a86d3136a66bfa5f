// SPDX-License-Identifier: MIT
#include "platform/sdl_scaled_screen.h"

#include <SDL.h>

#include "platform/picture_fit.h"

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
  if (&Target != Prepared_ || Target.w != PreparedWidth_ || Target.h != PreparedHeight_) {
    SDL_FillRect(&Target, nullptr, 0);
    Prepared_ = &Target;
    PreparedWidth_ = Target.w;
    PreparedHeight_ = Target.h;
    Changed = {0, 0, Target.w, Target.h};
  }

  const TPictureFit Fit = FitPicture(Mode, TSize{Target.w, Target.h});
  const TRect To = ScaledRect(Fit, Mode, TRect{X, Y, X + (R.Right - R.Left), Y + (R.Bottom - R.Top)});
  SDL_Rect From{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
  SDL_Rect Destination{To.Left, To.Top, To.Right - To.Left, To.Bottom - To.Top};
  if (From.w <= 0 || From.h <= 0 || Destination.w <= 0 || Destination.h <= 0) return Changed;
  int Result = -1;
  if (Target.format->format != Picture_->format->format)
    Result = SDL_BlitScaled(Picture_, &From, &Target, &Destination);  // converts, nearest pixel
  else if (Fit.WholeScale > 0)
    Result = SDL_SoftStretch(Picture_, &From, &Target, &Destination);
  else
    Result = SDL_SoftStretchLinear(Picture_, &From, &Target, &Destination);
  if (Result != 0 || Changed.Width > 0) return Changed;
  return {Destination.x, Destination.y, Destination.w, Destination.h};
}
