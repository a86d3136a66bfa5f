// SPDX-License-Identifier: MIT
#include "raster/traktor.h"

#include <cmath>

#include "raster/extended.h"
#include "raster/integer_arithmetic.h"
#include "raster/sin_cos_memo.h"

void SwapInts(int32_t& A, int32_t& B) {
  const int32_t T = A;
  A = B;
  B = T;
}

// Green stays in place while the outer bytes trade: 0x00112233 becomes 0x00332211.
TPixel ColorToPixel(uint32_t C) { return ((C & 0xFFu) << 16) + (C & 0xFF00u) + ((C & 0xFF0000u) >> 16); }

TPixel RGBPixel(int32_t R, int32_t G, int32_t B) {
  // C++ % truncates like the original's mod, so -1 stays -1 and borrows from the components above.
  const int32_t Red = R % 256;
  const int32_t Green = G % 256;
  const int32_t Blue = B % 256;
  // For (1, 0, -1) this is 65536 - 1 = 0x0000FFFF: the negative blue takes one from red and fills
  // the green byte.
  return static_cast<TPixel>(WrapAdd(WrapAdd(WrapMul(Red, 65536), WrapMul(Green, 256)), Blue));
}

void RotatePoint(double X, double Y, double Angle, int32_t& RX, int32_t& RY) {
  Extended Sin, Cos;
  ExtendedSinCos(Angle, Sin, Cos);
  const Extended EX = X;
  const Extended EY = Y;
  // Both sums need the unrotated coordinates, which the by-value parameters keep intact while RX
  // is written.
  RX = RoundToInteger(EX * Cos - EY * Sin);
  RY = RoundToInteger(EY * Cos + EX * Sin);
}
