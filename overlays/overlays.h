// SPDX-License-Identifier: MIT
// The overlay group drawn over the scenes in every frame, in its fixed order: scroller, edge masks,
// music clock (only when the player reports a length), Julia, Mandelbrot, title, credit line.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

class TMusicPosition;

void DrawOverlays(int32_t FrameCount, TPixel* Buffer, TMusicPosition* Player);
