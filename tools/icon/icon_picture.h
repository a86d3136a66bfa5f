// SPDX-License-Identifier: MIT
// The program's icon, made from the demo's own pixels: frame 660 shows the pixel-art face upright
// (the grid turns by FrameCount / 35 radians: 660 / 35 is just past 6 pi); the 128 x 128 square
// around its centre, every pixel doubled, is the 256 x 256 picture both icon files hold.
#pragma once

#include "frame/memory_surface.h"

// Draws the first 660 frames of the cycle: call once per program.
TMemorySurface IconPicture();
