// SPDX-License-Identifier: MIT
#include "overlays/credits.h"

#include <cmath>
#include <numbers>

#include "font/polychar.h"
#include "overlays/texts.h"
#include "raster/extended.h"
#include "scene/timeline.h"

// Draws one of four credit texts in a colour whose brightness follows the rectified sine of the
// counter. Text and colour use the same index, which changes where the intensity is 0, so the
// switch falls on black.
int32_t CreditIntensity(int32_t FrameCount) {
  const Extended Angle = static_cast<Extended>(FrameCount) * std::numbers::pi_v<Extended> / 33;
  return RoundToInteger(std::fabs(std::sin(Angle)) * 255);
}

int32_t CreditIndex(int32_t FrameCount) { return FrameKey(FrameCount, 132) / 33; }

TPixel CreditColour(int32_t FrameCount) {
  constexpr TPixel Channel[4] = {65536, 256, 1, 65537};  // red, green, blue, red and blue
  // Intensity is at most 255, so the product stays within each channel's byte: frame 40 gives 158
  // * 256, a mid green.
  return static_cast<TPixel>(CreditIntensity(FrameCount)) * Channel[CreditIndex(FrameCount)];
}

void DrawCreditLine(int32_t FrameCount, TPixel* Buffer) {
  DrawStringCentered(500, Credits[static_cast<size_t>(CreditIndex(FrameCount))], CreditColour(FrameCount), 15, 20,
                     Buffer);
}
