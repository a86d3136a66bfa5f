// SPDX-License-Identifier: MIT
#include "scene/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "raster/dxtraktor.h"
#include "tests/support/canvas.h"

namespace {

constexpr double Pi = std::numbers::pi;

// The pixels of plain lines, as the reference a figure's lines are compared with.
TPoints LinePixels(std::initializer_list<std::array<int32_t, 4>> Lines) {
  TTestCanvas Canvas;
  for (const auto& L : Lines) Line(L[0], L[1], L[2], L[3], Canvas.Buffer, 1);
  return Canvas.PixelsNot();
}

TPoints CurvePixels(int32_t Depth) {
  TTestCanvas Canvas;
  DrawCurve(FloatPoint(100, 300), 0, 200, Canvas.Buffer, 0xFF8080, Depth);
  EXPECT_TRUE(Canvas.GuardIntact());
  return Canvas.PixelsNot();
}

TPoints Minus(TPoints A, const TPoints& B) {
  for (const auto& P : B) A.erase(P);
  return A;
}

TPoints Union(TPoints A, const TPoints& B) {
  A.insert(B.begin(), B.end());
  return A;
}

}  // namespace

TEST(Curve, ShallowDepthsAreOneStraightLine) {
  const TPoints Straight = LinePixels({{100, 300, 300, 300}});
  for (int32_t Depth : {-3, 0, 1}) EXPECT_EQ(CurvePixels(Depth), Straight) << Depth;
}

TEST(Curve, DepthTwoIsThreeSegmentsEndingWhereTheLineWould) {
  TTestCanvas Canvas;
  const TFloatPoint End = DrawCurve(FloatPoint(100, 300), 0, 200, Canvas.Buffer, 0xFF8080, 2);
  EXPECT_NEAR(End.X, 300, 1e-9);
  EXPECT_NEAR(End.Y, 300, 1e-9);
  EXPECT_EQ(Canvas.PixelsNot(), LinePixels({{100, 300, 150, 250}, {150, 250, 250, 350}, {250, 350, 300, 300}}));
  for (auto [X, Y] : Canvas.PixelsNot()) ASSERT_EQ(Canvas.At(X, Y), 0xFF8080u);
}

TEST(Curve, DepthPulsesWithTheFrameCounter) {
  // |sin(200 / 30)| * 8 = 2.99 and |sin(236 / 30)| * 8 = 7.9996; odd in the frame count.
  const struct { int32_t FrameCount, Depth; } Cases[] = {{200, 3}, {236, 8}, {0, 0}, {47, 8}, {-47, 8}};
  for (const auto& C : Cases) EXPECT_EQ(CurveDepth(C.FrameCount), C.Depth) << C.FrameCount;

  TTestCanvas Canvas;
  DrawCurveScene(200, Canvas.Buffer);
  EXPECT_EQ(Canvas.PixelsNot(), CurvePixels(3));
  EXPECT_NE(CurvePixels(3), CurvePixels(2));
  EXPECT_NE(CurvePixels(3), CurvePixels(4));
}

TEST(Curve, DeepestCurveStaysInItsBox) {
  const TPoints Drawn = CurvePixels(8);
  ASSERT_FALSE(Drawn.empty());
  for (auto [X, Y] : Drawn) {
    ASSERT_GE(X, 92);
    ASSERT_LE(X, 308);
    ASSERT_GE(Y, 234);
    ASSERT_LE(Y, 366);
  }
  EXPECT_TRUE(Drawn.count({100, 300}));
  EXPECT_TRUE(Drawn.count({300, 300}));
}

TEST(Tree, DepthOneIsAWhiteLeafWhateverTheColour) {
  TTestCanvas Canvas;
  DrawTree(FloatPoint(200, 400), -Pi / 2, 40, 0.4, 0.1, Canvas.Buffer, 0x00FF00, 1);
  EXPECT_EQ(Canvas.PixelsNot(), LinePixels({{200, 400, 200, 360}}));
  for (auto [X, Y] : Canvas.PixelsNot()) ASSERT_EQ(Canvas.At(X, Y), 0xFFFFFFu);
}

TEST(Tree, DepthTwoIsABranchWithThreeLeaves) {
  // Trunk 30 up from (200, 400) to (200, 370); leaves of 10, 27 and 10 at -0.4, 0 and +0.4 rad off it.
  TTestCanvas Canvas;
  DrawTree(FloatPoint(200, 400), -Pi / 2, 30, 0.4, 0, Canvas.Buffer, 0x00FF00, 2);
  const TPoints Leaves = LinePixels({{200, 370, 196, 361}, {200, 370, 200, 343}, {200, 370, 204, 361}});
  const TPoints Branch = Minus(LinePixels({{200, 400, 200, 370}}), Leaves);
  EXPECT_EQ(Canvas.PixelsNot(), Union(Leaves, Branch));
  for (const auto& [X, Y] : Leaves) EXPECT_EQ(Canvas.At(X, Y), 0xFFFFFFu) << X << "," << Y;
  for (const auto& [X, Y] : Branch) EXPECT_EQ(Canvas.At(X, Y), 0x00FF00u) << X << "," << Y;
}

TEST(Tree, EveryBranchIsRedrawnBeforeEachSubTree) {
  // A sway of pi sends the middle leaf straight back down the branch. Only because the branch is
  // drawn again before the last side leaf does it end green, not white, under that leaf.
  TTestCanvas Canvas;
  DrawTree(FloatPoint(100, 100), 0, 30, 0.4, Pi, Canvas.Buffer, 0x00FF00, 2);
  const TPoints Sides = LinePixels({{130, 100, 139, 96}, {130, 100, 139, 104}});
  const TPoints Branch = Minus(LinePixels({{100, 100, 130, 100}}), Sides);
  EXPECT_EQ(Canvas.PixelsNot(), Union(Sides, Branch));
  for (const auto& [X, Y] : Sides) EXPECT_EQ(Canvas.At(X, Y), 0xFFFFFFu) << X << "," << Y;
  for (const auto& [X, Y] : Branch) EXPECT_EQ(Canvas.At(X, Y), 0x00FF00u) << X << "," << Y;
}

TEST(Tree, SwaysWithinItsBox) {
  EXPECT_NEAR(TreeSway(400), -0.0539, 1e-4);  // leaning slightly to the right
  // Frames near the sway's extremes (70 * pi / 2 and 3 * 70 * pi / 2) and where it is zero.
  for (int32_t FrameCount : {110, 330, 0, 400}) {
    TTestCanvas Canvas;
    DrawTreeScene(FrameCount, Canvas.Buffer);
    EXPECT_TRUE(Canvas.GuardIntact());
    const TPoints Drawn = Canvas.PixelsNot();
    ASSERT_FALSE(Drawn.empty());
    for (auto [X, Y] : Drawn) {
      ASSERT_GE(X, 135) << FrameCount;
      ASSERT_LE(X, 265) << FrameCount;
      ASSERT_GE(Y, 172) << FrameCount;
      ASSERT_LE(Y, 400) << FrameCount;
      const TPixel C = Canvas.At(X, Y);
      ASSERT_TRUE(C == 0x00FF00u || C == 0xFFFFFFu);
    }
  }
  // A positive sway leans the crown to the left.
  auto CrownX = [](int32_t FrameCount) {
    TTestCanvas Canvas;
    DrawTreeScene(FrameCount, Canvas.Buffer);
    for (int32_t Y = 0; Y < 600; ++Y)
      for (int32_t X = 0; X < 800; ++X)
        if (Canvas.At(X, Y) != 0) return X;
    return -1;
  };
  EXPECT_LT(CrownX(110), CrownX(330));
}
