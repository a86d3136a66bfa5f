// The recursive figures of the left scene: the fractal curve and the fractal tree.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

void DrawCurveScene(int32_t FrameCount, TPixel* Buffer);
void DrawTreeScene(int32_t FrameCount, TPixel* Buffer);
