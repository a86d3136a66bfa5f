// SPDX-License-Identifier: MIT
// The sine scroller along the bottom of the view and the two black masks over its ends. Both are
// pure functions of the frame counter; nothing here fails or allocates.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

inline constexpr int32_t ScrollSlots = 31;

// What slot Slot (0..30) shows in a frame: its left x, its character and its signed height (a
// negative height draws the glyph upside down about y = 570).
struct TScrollSlot {
  int32_t X;
  char Character;
  int32_t Height;
};

TScrollSlot ScrollSlot(int32_t FrameCount, int32_t Slot);

void DrawScroller(int32_t FrameCount, TPixel* Buffer);

// Blacks out x 80..100 and 700..720 on rows 540..599, where the characters slide in and out.
void DrawEdgeMasks(TPixel* Buffer);
