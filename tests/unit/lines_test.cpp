// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "raster/dxtraktor.h"
#include "tests/support/canvas.h"

namespace {

using TDraw = void (*)(int32_t, int32_t, int32_t, int32_t, TPixel*, TPixel);

// Every pixel a drawing stored, in the order stored is not visible here; the set is what counts.
TPoints Drawn(TDraw Draw, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  TTestCanvas Canvas;
  // The shift by 10 leaves room to the left and above, so a stray pixel just before the origin
  // lands on the canvas and spoils the set.
  Draw(X1 + 10, Y1 + 10, X2 + 10, Y2 + 10, Canvas.Buffer, 0x00FF0000u);
  EXPECT_TRUE(Canvas.GuardIntact());
  TPoints Shifted;
  for (auto [X, Y] : Canvas.PixelsNot()) Shifted.insert({X - 10, Y - 10});
  return Shifted;
}

struct TLineCase {
  const char* Name;
  TDraw Draw;
  int32_t X1, Y1, X2, Y2;
  // Given in the case's own coordinates, without the shift. Being a set, it cannot tell a pixel
  // stored twice from one stored once.
  TPoints Expected;
};

}  // namespace

TEST(Lines, StoreExactlyTheWorkedPixels) {
  // The two functions differ on ties. Between (0, 0) and (2, 1), column 1 is half-way: Line picks
  // row 0 whichever end comes first, while LineDirected keeps the row of its starting point, so
  // from (2, 1) it stores (1, 1).
  const TLineCase Cases[] = {
      {"Line point", Line, 5, 5, 5, 5, {{5, 5}}},
      {"Line x-major", Line, 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"Line x-major reversed", Line, 4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"Line half-way stays on left row", Line, 0, 0, 6, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}}},
      {"Line 45 degrees", Line, 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"Line 45 degrees up", Line, 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {"Line y-major", Line, 0, 0, 1, 6, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}}},
      {"Line y-major up-left", Line, 0, 2, 1, 0, {{1, 0}, {1, 1}, {0, 2}}},
      {"Line shallow", Line, 0, 0, 2, 1, {{0, 0}, {1, 0}, {2, 1}}},
      {"Line shallow reversed", Line, 2, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}}},
      {"Line from the right", Line, 4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {"LineDirected up-right", LineDirected, 0, 2, 1, 0, {{0, 2}, {0, 1}, {1, 0}}},
      {"LineDirected down-left", LineDirected, 1, 0, 0, 2, {{1, 0}, {1, 1}, {0, 2}}},
      {"LineDirected shallow back", LineDirected, 2, 1, 0, 0, {{2, 1}, {1, 1}, {0, 0}}},
      {"LineDirected from the right", LineDirected, 4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {"LineDirected point", LineDirected, 5, 5, 5, 5, {{5, 5}}},
  };
  for (const auto& C : Cases) EXPECT_EQ(Drawn(C.Draw, C.X1, C.Y1, C.X2, C.Y2), C.Expected) << C.Name;
}

TEST(Lines, SpansRunEitherWay) {
  TTestCanvas Canvas;
  // The arguments are X1, Y, X2, with both ends included, so 3 to 0 covers four pixels.
  HLine(3, 7, 0, Canvas.Buffer, 1);
  EXPECT_EQ(Canvas.PixelsNot(), (TPoints{{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
  Canvas.Clear();
  VLine(2, 4, 1, Canvas.Buffer, 1);
  EXPECT_EQ(Canvas.PixelsNot(), (TPoints{{2, 1}, {2, 2}, {2, 3}, {2, 4}}));
}

TEST(Lines, LongLinesEndOnTheirEndPointsAndMatchTheRoundingRule) {
  // Row offset after k steps is k * dy / dx rounded, halves towards the left end's row.
  for (auto [DX, DY] : std::vector<std::pair<int32_t, int32_t>>{{799, 599}, {600, 1}, {7, 3}, {10, 5}}) {
    TTestCanvas Canvas;
    Line(0, 0, DX, DY, Canvas.Buffer, 1);
    for (int32_t K = 0; K <= DX; ++K) {
      const int32_t Twice = 2 * K * DY;  // 2 * k * dy / dx rounded, ties down
      // Adding DX - 1 instead of DX sends exact halves down. For 10 x 5 at K = 1 the true row is
      // 0.5 and (10 + 9) / 20 gives 0; at K = 2 it is exactly 1 and (20 + 9) / 20 gives 1.
      const int32_t Row = (Twice + DX - 1) / (2 * DX);
      EXPECT_EQ(Canvas.At(K, Row), 1u) << DX << "x" << DY << " at " << K;
    }
    // As the loop found a pixel in each of the DX + 1 columns, an equal total rules out any extra
    // ones.
    EXPECT_EQ(Canvas.PixelsNot().size(), static_cast<size_t>(DX + 1));
  }
}

TEST(PolarLine, DrawsRoundedEndsAndReturnsTheUnroundedEnd) {
  TTestCanvas Canvas;
  TFloatPoint End = PolarLine(FloatPoint(100, 300), 0, 10, Canvas.Buffer, 1);
  EXPECT_DOUBLE_EQ(End.X, 110);
  EXPECT_DOUBLE_EQ(End.Y, 300);
  // Columns 100 to 110 with both ends included make 11 pixels for a length of 10.
  EXPECT_EQ(Canvas.PixelsNot().size(), 11u);

  Canvas.Clear();
  End = PolarLine(FloatPoint(10, 20), std::numbers::pi, 5, Canvas.Buffer, 1);
  // The floating-point pi is not exact, so its sine is not quite 0 and the end is compared with a
  // tolerance.
  EXPECT_NEAR(End.X, 5, 1e-12);
  EXPECT_NEAR(End.Y, 20, 1e-12);
  TPoints Row;
  for (int32_t X = 5; X <= 10; ++X) Row.insert({X, 20});
  EXPECT_EQ(Canvas.PixelsNot(), Row);

  Canvas.Clear();
  // The end is near (50.44, 50.27), so both ends round to (50, 50) and one pixel is stored, while
  // the returned point still shows the movement.
  End = PolarLine(FloatPoint(50.2, 50.2), 0.3, 0.25, Canvas.Buffer, 1);
  EXPECT_EQ(Canvas.PixelsNot(), (TPoints{{50, 50}}));
  EXPECT_GT(End.X, 50.2);
}

TEST(LineDirected, RaisesIntegerOverflowWhereTheWalkWouldWrap) {
  TTestCanvas Canvas;
  try {
    // The horizontal distance is 2147483747, which does not fit in int32_t.
    LineDirected(INT32_MIN + 1, 0, 100, 0, Canvas.Buffer, 1);
    FAIL() << "no overflow raised";
  } catch (const TIntegerOverflow& Error) {
    EXPECT_STREQ(Error.what(), "Integer overflow");
  }
  // Both differences, 0 and 1, fit here; it is the position at the very edge of the range that
  // leaves no room for further arithmetic.
  EXPECT_THROW(LineDirected(INT32_MAX, 1, INT32_MAX, 2, Canvas.Buffer, 1), TIntegerOverflow);
  // Inside the view nothing overflows.
  EXPECT_NO_THROW(LineDirected(799, 599, 0, 0, Canvas.Buffer, 1));
  EXPECT_TRUE(Canvas.GuardIntact());
}

TEST(RowOffsets, AreLinearInThePitchInPixels) {
  // The pitch is given in bytes and the offsets count pixels of 4 bytes: 3200 / 4 = 800 for row 1,
  // and 599 * 800 = 479200.
  BuildRowOffsets(3200);
  EXPECT_EQ(RowOffsets[1], 800);
  EXPECT_EQ(RowOffsets[599], 479200);
  EXPECT_EQ(RowOffsets[2047], 1637600);
  EXPECT_FALSE(RowsPending);
  // A second build replaces the whole table, which PixelAddress then uses below.
  BuildRowOffsets(3328);
  EXPECT_EQ(RowOffsets[1], 832);
  // Three rows of 832 pixels are enough for (5, 2), which lies at index 1669.
  std::vector<TPixel> Memory(size_t{3} * 832);
  EXPECT_EQ(PixelAddress(0, 0, Memory.data()), Memory.data());
  EXPECT_EQ(PixelAddress(5, 2, Memory.data()), Memory.data() + ptrdiff_t{2} * 832 + 5);
  TFloatPoint P = FloatPoint(100, 300);
  EXPECT_EQ(P.X, 100);
  EXPECT_EQ(P.Y, 300);
}
