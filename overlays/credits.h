// SPDX-License-Identifier: MIT
// The credit line below the middle of the view: four lines of 33 frames each, in a cycle of 132,
// each fading in from black to full strength at its middle and back, in red, green, blue and
// magenta. Pure functions of the counter.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

// Round(|Sin(FrameCount * pi / 33)| * 255): 0 where a line begins, 255 in its middle.
int32_t CreditIntensity(int32_t FrameCount);

// The line's index 0..3 and its colour in this frame.
int32_t CreditIndex(int32_t FrameCount);
TPixel CreditColour(int32_t FrameCount);

void DrawCreditLine(int32_t FrameCount, TPixel* Buffer);
