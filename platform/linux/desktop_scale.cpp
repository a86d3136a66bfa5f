// SPDX-License-Identifier: MIT
#include "platform/desktop_scale.h"

#include <X11/Xlib.h>

#include "platform/sdl_application.h"

// X11: the resources the desktop set on the root window, which Xlib reads when it connects (a
// connection of our own, for that moment: SDL's is not at hand before a window exists). Xft.dpi
// holds for every monitor of the display.
double DesktopScale(int32_t /*Display*/) {
  if (WindowSystem() != TWindowSystem::X11) return 1;
  ::Display* Connection = XOpenDisplay(nullptr);
  if (!Connection) return 1;
  const char* Resources = XResourceManagerString(Connection);
  const double Dpi = Resources ? XftDpiOf(Resources) : 0;
  XCloseDisplay(Connection);
  return Dpi > 0 ? Dpi / UnscaledDpi : 1;
}
