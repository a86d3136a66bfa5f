// SPDX-License-Identifier: MIT
#include "platform/desktop_scale.h"

#include <SDL.h>

// Asks SDL for the bounds and keeps their size, dropping the origin.
TSize UsableArea(int32_t Display) {
  SDL_Rect Area{};
  if (SDL_GetDisplayUsableBounds(Display, &Area) != 0) return TSize{0, 0};
  return TSize{Area.w, Area.h};
}
