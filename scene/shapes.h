// The rotating shapes of the right scene, each turning about (600, 300) with the frame counter.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

void DrawHexagram(int32_t FrameCount, TPixel* Buffer);
void DrawSquare(int32_t FrameCount, TPixel* Buffer);
void DrawCross(int32_t FrameCount, TPixel* Buffer);
void DrawRibbon(int32_t FrameCount, TPixel* Buffer);
void DrawPixelGrid(int32_t FrameCount, TPixel* Buffer);
