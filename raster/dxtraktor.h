// SPDX-License-Identifier: MIT
// dxtraktor: the frame buffer model and the drawing routines that store pixels into it.
// Pixel (x, y) is the word at Buffer + RowOffsets[y] + x; routines that walk from row to row add
// RowOffsets[1], the pitch in pixels. No routine clips, checks a coordinate or allocates: callers
// keep every pixel inside the view. Integer arithmetic wraps, except in LineDirected and
// FillTriangle, which throw TIntegerOverflow ("Integer overflow") where their walk would overflow.
#pragma once

#include <cstdint>

#include "raster/display_surface.h"
#include "raster/integer_arithmetic.h"
#include "raster/traktor.h"

constexpr int RowTableSize = 2048;

extern int32_t RowOffsets[RowTableSize];
extern bool RowsPending;

struct TFloatPoint {
  double X, Y;
};

// Fills the whole surface with Color, given in the surface's own pixel format.
void FillSurface(uint32_t Color, TDisplaySurface& Surface);

// Builds RowOffsets from a lock's pitch in bytes (entry y = y * (pitch div 4)) and clears RowsPending.
void BuildRowOffsets(int32_t PitchBytes);

TFloatPoint FloatPoint(double X, double Y);
TPixel* PixelAddress(int32_t X, int32_t Y, TPixel* Buffer);
void PutPixel(int32_t X, int32_t Y, TPixel* Buffer, TPixel Color);

void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color);
void HLine(int32_t X1, int32_t Y, int32_t X2, TPixel* Buffer, TPixel Color);
void VLine(int32_t X, int32_t Y1, int32_t Y2, TPixel* Buffer, TPixel Color);
// Reached through Line only, which guarantees their preconditions (see each definition).
void LineSloped(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color);
void LineXMajor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color);
void LineYMajor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color);
// The unrounded end of the line from Start at Angle for Length, formed in extended precision.
TFloatPoint PolarEnd(TFloatPoint Start, double Angle, double Length);
// Draws from Start at Angle for Length; returns the unrounded end point.
TFloatPoint PolarLine(TFloatPoint Start, double Angle, double Length, TPixel* Buffer, TPixel Color);
void LineDirected(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color);

// Fills rows ya + 1 .. yc of the triangle (the top vertex's row is never filled).
void FillTriangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, TPixel* Buffer, TPixel Color);
// Vertices in strip order: triangles (1, 2, 3) then (2, 3, 4).
void FillQuad(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4,
              TPixel* Buffer, TPixel Color);
