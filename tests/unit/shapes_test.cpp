// SPDX-License-Identifier: MIT
#include "scene/shapes.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <vector>

#include "raster/dxtraktor.h"
#include "tests/support/canvas.h"

namespace {

// Checks the geometry and the drawing of the animated shapes. Corner functions are compared with
// worked coordinates for chosen frames, then the draw functions run on a guarded canvas and their
// pixels are read back. The last test sweeps many frame counts through the corner functions alone,
// without drawing. Quads are flattened into one corner list here so that shapes of different build
// share one table.
std::vector<TCorner> Flat(std::initializer_list<TQuadCorners> Quads) {
  std::vector<TCorner> All;
  for (const auto& Q : Quads) All.insert(All.end(), Q.begin(), Q.end());
  return All;
}

std::vector<TCorner> Corners(std::initializer_list<std::pair<int32_t, int32_t>> Points) {
  std::vector<TCorner> All;
  for (auto [X, Y] : Points) All.push_back({X, Y});
  return All;
}

}  // namespace

TEST(Shapes, CornersInTheFirstFrameOfEachWindow) {
  // Kept in a variable because begin and end must come from the same object; two separate calls
  // would give iterators into two different temporaries.
  const auto Hexagram = HexagramCorners(1);
  const struct {
    const char* Name;
    std::vector<TCorner> Actual, Expected;
  } Cases[] = {
      {"hexagram at 1",
       {Hexagram.begin(), Hexagram.end()},
       Corners({{700, 306}, {545, 384}, {555, 211}, {645, 389}, {500, 294}, {655, 216}})},
      {"square at 150", Flat({SquareCorners(150)}), Corners({{554, 211}, {689, 254}, {511, 346}, {646, 389}})},
      {"cross at 300", Flat({CrossCorners(300)[0], CrossCorners(300)[1]}),
       Corners({{514, 359}, {496, 296}, {768, 286}, {749, 222}, {596, 404}, {541, 214}, {659, 386}, {604, 196}})},
      {"ribbon at 450, quads 0 and 24", Flat({RibbonQuad(450, 0), RibbonQuad(450, 24)}),
       Corners({{645, 239}, {629, 230}, {645, 280}, {629, 271}, {645, 239}, {629, 230}, {645, 280}, {629, 271}})},
      {"grid at 600, eyes and a corner cell",
       Flat({GridCellCorners(600, -2, -2), GridCellCorners(600, 1, -2), GridCellCorners(600, -4, -4)}),
       Corners({{574, 334},
                {572, 319},
                {589, 332},
                {587, 317},
                {568, 289},
                {566, 274},
                {583, 287},
                {581, 272},
                {549, 368},
                {547, 353},
                {564, 366},
                {562, 351}})},
  };
  for (const auto& C : Cases) {
    // The sizes must match before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(C.Actual.size(), C.Expected.size()) << C.Name;
    for (size_t I = 0; I < C.Actual.size(); ++I)
      EXPECT_TRUE(C.Actual[I] == C.Expected[I])
          << C.Name << " corner " << I << ": (" << C.Actual[I].X << ", " << C.Actual[I].Y << ")";
  }
  // Quads 0 and 24 have equal corners in the table above, and their colours must agree as well.
  EXPECT_EQ(RibbonColour(450, 0), 0x0000D6u);
  EXPECT_EQ(RibbonColour(450, 24), 0x0000D6u);
}

TEST(Shapes, HalfWayOffsetsRoundToEvenBeforeTheCentreIsAdded) {
  constexpr double Pi = std::numbers::pi;
  // Offsets -2.5 and +1.5 / -1.5 (even ties, unlike rounding half away from zero).
  EXPECT_TRUE(CornerAt(Pi, 2.5) == (TCorner{598, 300}));
  // The tie 1.5 goes up to 2 and gives 602, while 2.5 on the next line goes down to 2 and gives
  // 302.
  EXPECT_TRUE(CornerAt(0, 1.5) == (TCorner{602, 300}));
  EXPECT_TRUE(CornerAt(Pi / 2, 2.5) == (TCorner{600, 302}));
  // The odd centre 325 makes the order of steps visible: the offset 5.5 rounds to 6 and gives 331,
  // whereas rounding 330.5 itself to even would give 330.
  EXPECT_TRUE(Project(600, 325, 597.5, 330.5, 0) == (TCorner{598, 331}));
  // Z 300 doubles the distance from the focus.
  EXPECT_TRUE(Project(600, 325, 610, 320, 300) == (TCorner{620, 315}));
}

TEST(Shapes, EachShapeFillsInItsOwnColours) {
  // The background must differ from every colour drawn. The grid paints cells in 0, which would go
  // unnoticed on a canvas cleared to 0.
  constexpr TPixel Background = 0x123456;
  std::set<TPixel> Shades;
  for (int32_t J = 0; J < RibbonQuadCount; ++J) Shades.insert(RibbonColour(450, J));
  const struct {
    const char* Name;
    void (*Draw)(int32_t, TPixel*);
    int32_t FrameCount;
    std::set<TPixel> Colours;
  } Cases[] = {{"hexagram", DrawHexagram, 1, {0x00FF00}},
               {"square", DrawSquare, 150, {0xFF0000}},
               {"cross", DrawCross, 300, {0xFFFFFF}},
               {"ribbon", DrawRibbon, 450, Shades},
               {"grid", DrawPixelGrid, 600, {0xFFFF00, 0xFF0000, 0}}};
  for (const auto& C : Cases) {
    TTestCanvas Canvas;
    Canvas.Clear(Background);
    C.Draw(C.FrameCount, Canvas.Buffer);
    EXPECT_TRUE(Canvas.GuardIntact()) << C.Name;
    std::set<TPixel> Drawn;
    for (auto [X, Y] : Canvas.PixelsNot(Background)) Drawn.insert(Canvas.At(X, Y));
    // Comparing whole sets fails on a foreign colour and also on a missing one, so each ribbon
    // shade must stay visible somewhere.
    EXPECT_EQ(Drawn, C.Colours) << C.Name;
  }
}

TEST(Shapes, GridShowsThePictureUprightAndUnmirrored) {
  // The face as it appears on the screen, 00RRGGBB; checked at the middle of each cell.
  constexpr TPixel Y = 0xFFFF00, R = 0xFF0000, K = 0;
  constexpr TPixel Face[8][8] = {
      {K, K, Y, Y, Y, Y, K, K}, {K, Y, Y, Y, Y, Y, Y, K}, {Y, Y, R, Y, Y, R, Y, Y}, {Y, Y, Y, Y, Y, Y, Y, Y},
      {Y, K, Y, Y, Y, Y, K, Y}, {Y, Y, K, K, K, K, Y, Y}, {K, Y, Y, Y, Y, Y, Y, K}, {K, K, Y, Y, Y, Y, K, K},
  };
  // The first, a middle and the last frame of the stretch in which the timeline shows the grid.
  for (int32_t FrameCount : {600, 700, 749}) {
    TTestCanvas Canvas;
    Canvas.Clear(0x123456);
    DrawPixelGrid(FrameCount, Canvas.Buffer);
    for (int32_t Row = -4; Row <= 3; ++Row) {
      for (int32_t Column = -4; Column <= 3; ++Column) {
        const TQuadCorners Q = GridCellCorners(FrameCount, Column, Row);
        // The mean of the corners is the middle in whatever order they come. For cell (-2, -2) at
        // frame 600 it is 2322 / 4 = 580 and 1302 / 4 = 325, where Face[2][2] expects red.
        const int32_t MX = (Q[0].X + Q[1].X + Q[2].X + Q[3].X) / 4;
        const int32_t MY = (Q[0].Y + Q[1].Y + Q[2].Y + Q[3].Y) / 4;
        EXPECT_EQ(Canvas.At(MX, MY), Face[Row + 4][Column + 4])
            << "frame " << FrameCount << " cell (" << Column << ", " << Row << ")";
      }
    }
  }
}

TEST(Shapes, StayInsideTheirBoundsForAnyFrameCount) {
  struct TBox {
    int32_t Left, Top, Right, Bottom;
    bool Holds(const TCorner& C) const { return C.X >= Left && C.X <= Right && C.Y >= Top && C.Y <= Bottom; }
  };
  // Edges are inclusive. Star, Cross and Grid are squares around (600, 300) reaching 100, 168 and
  // 85 pixels; Star serves both the hexagram and the square.
  constexpr TBox Star{500, 200, 700, 400}, Cross{432, 132, 768, 468}, Ribbon{524, 225, 676, 419},
      Grid{515, 215, 685, 385};
  std::vector<int32_t> Frames;
  Frames.reserve(3000 + 750 + 750);
  // One full cycle of 3000 frames, then 750 counts on either side of the counter's wrap, where the
  // angles are largest.
  for (int32_t F = 0; F < 3000; ++F) Frames.push_back(F);
  for (int32_t F = 0; F < 750; ++F) Frames.push_back(INT32_MAX - F);
  for (int32_t F = 0; F < 750; ++F) Frames.push_back(INT32_MIN + F);
  for (int32_t F : Frames) {
    for (const TCorner& C : HexagramCorners(F)) ASSERT_TRUE(Star.Holds(C)) << F;
    for (const TCorner& C : SquareCorners(F)) ASSERT_TRUE(Star.Holds(C)) << F;
    for (const TQuadCorners& Q : CrossCorners(F))
      for (const TCorner& C : Q) ASSERT_TRUE(Cross.Holds(C)) << F;
    for (int32_t J = 0; J < RibbonQuadCount; ++J) {
      for (const TCorner& C : RibbonQuad(F, J)) ASSERT_TRUE(Ribbon.Holds(C)) << F;
      // A value up to 255 leaves the red and green bytes at zero, so the ribbon stays blue.
      ASSERT_LE(RibbonColour(F, J), 255u) << F;
    }
    for (int32_t Row = -4; Row <= 3; ++Row)
      for (int32_t Column = -4; Column <= 3; ++Column)
        for (const TCorner& C : GridCellCorners(F, Column, Row)) ASSERT_TRUE(Grid.Holds(C)) << F;
  }
}
