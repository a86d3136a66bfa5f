// SPDX-License-Identifier: MIT
// The composition of one frame: every layer in its fixed order, drawn into the locked buffer.
// Particle update and spawn, one left-scene effect by FrameCount mod 600, one right-scene effect
// by FrameCount mod 750, then the overlays. Player may be nullptr (no music clock).
#pragma once

#include <cstdint>

#include "raster/traktor.h"

class TMusicPosition;

void ComposeFrame(int32_t FrameCount, TPixel* Buffer, TMusicPosition* Player);

// The only state a frame leaves to the next: the particles' update and spawn, and with the spawn
// the random generator. ComposeFrame does this first; a seek does only this.
void AdvanceSimulation();
