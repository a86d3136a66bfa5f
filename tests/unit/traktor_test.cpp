// SPDX-License-Identifier: MIT
#include "raster/traktor.h"

#include <gtest/gtest.h>

#include <numbers>

// Checks the small arithmetic helpers of the rasteriser: packing and converting colours, rotating
// a point and swapping integers. The cases favour negative, oversized and half-way inputs, where
// sign and rounding rules decide the result.
struct TRGBCase {
  int32_t R, G, B;
  TPixel Expected;
};

TEST(RGBPixel, ReducesEachComponentWithItsSignAndWraps) {
  // 300 leaves 300 - 256 = 44, or 0x2C. A negative component keeps its sign and borrows from the
  // bytes above it, so -300 leaves -44 and the top bytes become FFD4.
  const TRGBCase Cases[] = {
      {255, 128, 0, 0x00FF8000u}, {0x12, 0x34, 0x56, 0x00123456u}, {256, 0, 0, 0x00000000u},
      {300, 0, 0, 0x002C0000u},   {0, 0, -1, 0xFFFFFFFFu},         {-1, 0, 0, 0xFFFF0000u},
      {1, 0, -1, 0x0000FFFFu},    {-300, 5, 5, 0xFFD40505u},       {-256, 0, 0, 0x00000000u},
  };
  for (const auto& C : Cases) EXPECT_EQ(RGBPixel(C.R, C.G, C.B), C.Expected) << C.R << "," << C.G << "," << C.B;
}

TEST(ColorToPixel, SwapsRedAndBlueAndDropsTheTopByte) {
  EXPECT_EQ(ColorToPixel(0x00112233u), 0x00332211u);
  EXPECT_EQ(ColorToPixel(0xFF112233u), 0x00332211u);
  EXPECT_EQ(ColorToPixel(0x000000FFu), 0x00FF0000u);
}

TEST(RotatePoint, TurnsClockwiseOnScreenAndRoundsTiesToEven) {
  struct TCase {
    double X, Y, Angle;
    int32_t RX, RY;
  };
  const double Pi = std::numbers::pi;
  const TCase Cases[] = {
      {1, 0, Pi / 2, 0, 1}, {0, 10, Pi / 2, -10, 0}, {10, 0, Pi / 4, 7, 7},
      {2.5, 0, 0, 2, 0},    {3.5, 0, 0, 4, 0},       {-2.5, 0, 0, -2, 0},
  };
  for (const auto& C : Cases) {
    // No case expects 99, so an output left unwritten fails.
    int32_t RX = 99, RY = 99;
    RotatePoint(C.X, C.Y, C.Angle, RX, RY);
    EXPECT_EQ(RX, C.RX) << C.X << "," << C.Y << " by " << C.Angle;
    EXPECT_EQ(RY, C.RY) << C.X << "," << C.Y << " by " << C.Angle;
  }
}

TEST(SwapInts, ExchangesBothValues) {
  int32_t A = 3, B = -7;
  SwapInts(A, B);
  EXPECT_EQ(A, -7);
  EXPECT_EQ(B, 3);
}
