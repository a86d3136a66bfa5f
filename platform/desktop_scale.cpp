// SPDX-License-Identifier: MIT
#include "platform/desktop_scale.h"

#include <SDL.h>

#include <cmath>

TSize ScaledSize(TSize Picture, double Scale) {
  return TSize{static_cast<int32_t>(std::llrint(Picture.Width * Scale)),
               static_cast<int32_t>(std::llrint(Picture.Height * Scale))};
}

TSize UsableArea(int32_t Display) {
  SDL_Rect Area{};
  if (SDL_GetDisplayUsableBounds(Display, &Area) != 0) return TSize{0, 0};
  return TSize{Area.w, Area.h};
}
