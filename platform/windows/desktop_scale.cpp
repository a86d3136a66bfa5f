// SPDX-License-Identifier: MIT
#include "platform/desktop_scale.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include <SDL.h>

// The program declares itself aware of each monitor's DPI (its manifest), so Windows enlarges
// nothing and reports each monitor's own scale: the one of the monitor's centre counts.
double DesktopScale(int32_t Display) {
  SDL_Rect Bounds{};
  if (SDL_GetDisplayBounds(Display, &Bounds) != 0) return 1;
  const POINT Centre{Bounds.x + Bounds.w / 2, Bounds.y + Bounds.h / 2};
  UINT DpiX = 0, DpiY = 0;
  if (GetDpiForMonitor(MonitorFromPoint(Centre, MONITOR_DEFAULTTOPRIMARY), MDT_EFFECTIVE_DPI, &DpiX, &DpiY) != S_OK ||
      DpiX == 0)
    return 1;
  return DpiX / UnscaledDpi;
}
