// SPDX-License-Identifier: MIT
// The recursive figures of the left scene: the fractal curve and the fractal tree, both built from
// PolarLine and passing unrounded end points on, so rounding never accumulates along a figure.
// Both draw only through PolarLine and keep no state; with the scene's arguments they stay inside
// x 91..309, y 172..400.
#pragma once

#include <cstdint>

#include "raster/dxtraktor.h"
#include "raster/traktor.h"

// Draws the zigzag curve from Start towards Angle and returns the end of its last line. Below
// depth 2 it is one straight line; above, three parts at -45, +45, -45 degrees of a quarter, a half
// and a quarter of Length * sqrt(2), which end where the straight line would.
TFloatPoint DrawCurve(TFloatPoint Start, double Angle, double Length, TPixel* Buffer, TPixel Color, int32_t Depth);

// Draws the tree whose trunk starts at Start. Below depth 2 it is one white leaf; above, the branch
// in Color is drawn once before each of its three sub-trees (side, middle, side).
void DrawTree(TFloatPoint Start, double Angle, double Length, double Spread, double Sway, TPixel* Buffer, TPixel Color,
              int32_t Depth);

// The depth of the curve in this frame: |sin(FrameCount / 30)| * 8, rounded; always 0 to 8.
int32_t CurveDepth(int32_t FrameCount);
// The tree's sway in this frame: sin(FrameCount / 70) * 0.1, in [-0.1, 0.1].
double TreeSway(int32_t FrameCount);

void DrawCurveScene(int32_t FrameCount, TPixel* Buffer);
void DrawTreeScene(int32_t FrameCount, TPixel* Buffer);
