// SPDX-License-Identifier: MIT
// The frame cycle: one call of RenderFrame draws one complete frame into the back buffer
// (clear, lock, row table on the first frame, composition, unlock) and advances FrameCount.
// It owns FrameCount and Pixels. A failed Lock draws nothing and leaves FrameCount as it is, so
// the next request draws that frame; an exception from a layer unlocks the back buffer and passes on.
#pragma once

#include <cstdint>

#include "raster/display_surface.h"
#include "raster/traktor.h"

class TMusicPosition;

// The number of the frame RenderFrame draws next: 1 in the first frame. The step past 2^31 - 1
// wraps to -2^31; every schedule takes non-negative remainders, so negative counts draw ordinary
// frames.
extern int32_t FrameCount;
extern TPixel* Pixels;
extern TSurfaceDesc SurfaceDesc;

// The frame RenderFrame drew last, the one on the screen: FrameCount - 1 (0 before the first).
int32_t LastRenderedFrame();

// Player is what the music clock reads (Length, Position); nullptr leaves the clock out.
void RenderFrame(TLockableSurface& BackBuffer, TMusicPosition* Player);

// Moves past Count frames without drawing them: afterwards every frame RenderFrame draws is
// bit-identical to the one a run that drew all the skipped frames would draw. About 0.5 us a frame.
void SkipFrames(int32_t Count);

// Makes NextFrame (1 or more) the frame RenderFrame draws next, as SkipFrames would have from the
// start: forwards it skips from where the cycle is; backwards (or to the frame last drawn) the
// particles carry state that cannot be undone, so it starts again from frame 1 and skips from there.
void SeekFrameCycle(int32_t NextFrame);
