// SPDX-License-Identifier: MIT
// How large the window is, in device pixels per pixel of the picture: as the user asked (--scale),
// or the desktop's own scale, so that the window is its picture's size in the desktop's units;
// where that window would not fit the monitor's usable area, the largest whole scale that fits,
// never below 1. Pure arithmetic: nothing here fails (an unknown usable area, 0 x 0, limits nothing).
#pragma once

#include <cstdint>

#include "raster/display_surface.h"

// Asked is --scale (0: auto); Desktop the desktop's scale. The window's client is then
// ScaledSize(Picture, the scale).
double WindowScaleFor(int32_t Asked, double Desktop, TSize Picture, TSize Usable);
