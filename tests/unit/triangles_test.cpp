// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "raster/dxtraktor.h"
#include "tests/support/canvas.h"

namespace {

// Checks which pixels the triangle and quad fillers touch. Filled draws one triangle on a guarded
// canvas and returns the touched pixels as a set, which is compared with a set that Spans builds
// from hand-worked rows. The quad and overflow tests draw on a canvas of their own, since they
// need several calls or must look at it after an exception.
struct TVertex {
  int32_t X, Y;
};

// Spans expected on consecutive rows from FirstRow: {left, right} inclusive.
TPoints Spans(int32_t FirstRow, std::vector<std::pair<int32_t, int32_t>> RowSpans) {
  TPoints Points;
  for (size_t I = 0; I < RowSpans.size(); ++I)
    for (int32_t X = RowSpans[I].first; X <= RowSpans[I].second; ++X)
      Points.insert({X, FirstRow + static_cast<int32_t>(I)});
  return Points;
}

TPoints Filled(std::array<TVertex, 3> V) {
  TTestCanvas Canvas;
  const int32_t O = 20;  // keeps the fixtures off the view's edge
  FillTriangle(V[0].X + O, V[0].Y + O, V[1].X + O, V[1].Y + O, V[2].X + O, V[2].Y + O, Canvas.Buffer, 7);
  EXPECT_TRUE(Canvas.GuardIntact());
  TPoints Points;
  // Takes the shift off again, so results compare directly with the unshifted vertices in the
  // tables.
  for (auto [X, Y] : Canvas.PixelsNot()) Points.insert({X - O, Y - O});
  return Points;
}

struct TTriangleCase {
  const char* Name;
  std::array<TVertex, 3> Vertices;
  TPoints Expected;
};

}  // namespace

// The topmost row is left out and the bottom row is filled: vertices at rows 0 to 10 give spans on
// rows 1 to 10, and a triangle of a single row gives nothing.
TEST(FillTriangle, FillsTheWorkedSpansInEveryVertexOrder) {
  const TTriangleCase Cases[] = {
      {"apex up",
       {{{5, 0}, {0, 10}, {10, 10}}},
       Spans(1, {{5, 5}, {4, 6}, {4, 6}, {3, 7}, {3, 7}, {2, 8}, {2, 8}, {1, 9}, {1, 9}, {0, 10}})},
      {"flat top",
       {{{0, 0}, {10, 0}, {5, 8}}},
       Spans(1, {{1, 9}, {1, 9}, {2, 8}, {2, 8}, {3, 7}, {4, 6}, {4, 6}, {5, 5}})},
      {"flat bottom", {{{2, 0}, {0, 3}, {4, 3}}}, Spans(1, {{1, 3}, {1, 3}, {0, 4}})},
      {"vertex on its row left out",
       {{{0, 0}, {10, 2}, {0, 6}}},
       Spans(1, {{0, 3}, {0, 8}, {0, 8}, {0, 6}, {0, 3}, {0, 1}})},
      {"one row", {{{0, 0}, {6, 0}, {12, 0}}}, {}},
      {"one point", {{{3, 3}, {3, 3}, {3, 3}}}, {}},
      {"one column", {{{0, 0}, {0, 6}, {0, 12}}}, Spans(1, std::vector<std::pair<int32_t, int32_t>>(12, {0, 0}))},
  };
  for (const auto& C : Cases) {
    // next_permutation visits all six orders only when it starts from the sorted one.
    std::array<int, 3> Order = {0, 1, 2};
    do {
      const std::array<TVertex, 3> V = {C.Vertices[Order[0]], C.Vertices[Order[1]], C.Vertices[Order[2]]};
      EXPECT_EQ(Filled(V), C.Expected) << C.Name << " order " << Order[0] << Order[1] << Order[2];
    } while (std::next_permutation(Order.begin(), Order.end()));
  }
  // The row widths add up to 1 + 3 + 3 + 5 + 5 + 7 + 7 + 9 + 9 + 11 = 60.
  EXPECT_EQ(Filled({{{5, 0}, {0, 10}, {10, 10}}}).size(), 60u);
}

TEST(FillQuad, CoversTheQuadOnlyInStripOrder) {
  TTestCanvas Canvas;
  FillQuad(0, 0, 4, 0, 0, 3, 4, 3, Canvas.Buffer, 7);
  EXPECT_EQ(Canvas.PixelsNot(), Spans(1, {{0, 4}, {0, 4}, {0, 4}}));
  Canvas.Clear();
  // The same corners in ring order. The two triangles, corners 1 to 3 and 2 to 4, now overlap on
  // the right and miss column 0 in rows 1 and 2.
  FillQuad(0, 0, 4, 0, 4, 3, 0, 3, Canvas.Buffer, 7);
  EXPECT_EQ(Canvas.PixelsNot(), Spans(1, {{1, 4}, {1, 4}, {0, 4}}));
}

TEST(FillTriangle, RaisesIntegerOverflowAndStopsTheQuad) {
  TTestCanvas Canvas;
  try {
    // The distance from -10 to INT32_MAX does not fit in 32 bits.
    FillTriangle(INT32_MAX, 0, -10, 10, 10, 10, Canvas.Buffer, 7);
    FAIL() << "no overflow raised";
  } catch (const TIntegerOverflow& Error) {
    EXPECT_STREQ(Error.what(), "Integer overflow");
  }
  // The first triangle overflows, so the second (which would be drawn) never is.
  EXPECT_THROW(FillQuad(INT32_MIN, 0, 100, 100, 110, 100, 105, 150, Canvas.Buffer, 7), TIntegerOverflow);
  // This point lies inside the second triangle.
  EXPECT_EQ(Canvas.At(105, 120), 0u);
  EXPECT_TRUE(Canvas.GuardIntact());
}

TEST(FillTriangle, LargeTrianglesStayInsideTheirBoundingBox) {
  TTestCanvas Canvas;
  FillTriangle(0, 0, 799, 300, 100, 599, Canvas.Buffer, 7);
  EXPECT_TRUE(Canvas.GuardIntact());
  for (auto [X, Y] : Canvas.PixelsNot()) {
    EXPECT_GE(Y, 1);
    EXPECT_LE(X, 799);
  }
}
