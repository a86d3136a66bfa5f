// SPDX-License-Identifier: MIT
// The title near the top of the view: four texts of 100 frames each, in a cycle of 400, whose size
// breathes with Sin(FrameCount / 20) independently of the cycle. Pure functions of the counter.
#pragma once

#include <cstdint>
#include <string_view>

#include "raster/traktor.h"

struct TTitle {
  std::string_view Text;
  double Width, Height;  // not rounded: the font takes fractional sizes
};

TTitle TitleFor(int32_t FrameCount);

void DrawTitle(int32_t FrameCount, TPixel* Buffer);
