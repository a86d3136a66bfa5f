// SPDX-License-Identifier: MIT
// The desktop's scale: how many device pixels one of its units is (2 at 200%), as the desktop
// publishes it: X11's Xft.dpi resource (192 at 200%; what GNOME, KDE and Xfce set), Windows' DPI of
// the monitor. A monitor's physical dots per inch are not the desktop's scale. On Wayland the
// compositor enlarges a window itself by the output's scale, so there it is 1. Never fails: where
// nothing is published, or the display cannot be asked, the scale is 1.
#pragma once

#include <cstdint>

#include "raster/display_surface.h"

// On SDL's monitor Display, once SDL's video is up.
double DesktopScale(int32_t Display);

// The usable area of that monitor (the screen less the desktop's panels), in device pixels; 0 x 0
// when it cannot be read.
TSize UsableArea(int32_t Display);

// The dots per inch of a desktop at scale 1, on X11 and Windows alike.
constexpr double UnscaledDpi = 96;
