// SPDX-License-Identifier: MIT
// traktor: the pixel format (00RRGGBB in a 32-bit word), colour packing, point rotation and the
// integer swap. Pure functions: nothing here fails, checks its arguments or allocates.
#pragma once

#include <cstdint>

using TPixel = uint32_t;

void SwapInts(int32_t& A, int32_t& B);

// C is a platform colour laid out 00BBGGRR; red and blue change places, the top byte is dropped.
TPixel ColorToPixel(uint32_t C);

// Each component is reduced modulo 256 with the sign of the component (truncating), then packed
// as R * 65536 + G * 256 + B in wrapping 32-bit arithmetic; negative remainders borrow upwards.
TPixel RGBPixel(int32_t R, int32_t G, int32_t B);

// Rotates (X, Y) about the origin by Angle (radians, clockwise on screen); each sum is formed in
// extended precision and rounded once, ties to even.
void RotatePoint(double X, double Y, double Angle, int32_t& RX, int32_t& RY);
