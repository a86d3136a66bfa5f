// SPDX-License-Identifier: MIT
#include "overlays/titles.h"

#include <cmath>

#include "font/polychar.h"
#include "overlays/texts.h"
#include "raster/extended.h"
#include "scene/timeline.h"

// Chooses the title and its size from the frame counter alone, then draws it centred in white.
// Frame 250 gives index 2, the third text.
TTitle TitleFor(int32_t FrameCount) {
  const int32_t Index = FrameKey(FrameCount, 400) / 100;
  const Extended S = std::sin(static_cast<Extended>(FrameCount) / 20);
  // The first title is smaller and square; the others are taller than wide.
  if (Index == 0) {
    const double Size = static_cast<double>(5 * S + 15);
    return TTitle{Titles[0], Size, Size};
  }
  // S runs from -1 to 1, so width stays within 10 to 30 and height within 20 to 40; the first
  // title stays within 10 to 20.
  return TTitle{Titles[static_cast<size_t>(Index)], static_cast<double>(10 * S + 20), static_cast<double>(10 * S + 30)};
}

void DrawTitle(int32_t FrameCount, TPixel* Buffer) {
  const TTitle Title = TitleFor(FrameCount);
  DrawStringCentered(75, Title.Text, 0xFFFFFF, Title.Width, Title.Height, Buffer);
}
