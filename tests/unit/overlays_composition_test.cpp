// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "overlays/decimal_separator.h"
#include "overlays/fractals.h"
#include "overlays/music_position.h"
#include "overlays/overlays.h"
#include "tests/support/canvas.h"

namespace {

// Checks how DrawOverlays puts its layers together by listing the pixels it leaves on a test
// canvas. The fixed player gives the clock a length and a constant position. One test holds every
// lit pixel to the layers' rectangles, and the others single out the clock or the two thumbnails
// by looking only at regions no other layer may touch.
class TFixedPlayer : public TMusicPosition {
 public:
  explicit TFixedPlayer(int32_t Length) : LengthMs(Length) {}
  int32_t Length() override { return LengthMs; }
  int32_t Position() override { return 1234; }
  int32_t LengthMs;
};

struct TArea {
  int32_t Left, Top, Right, Bottom;  // inclusive
  bool Holds(int32_t X, int32_t Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
};

// Where each layer may draw: clock, Julia, Mandelbrot, title, credits, scroller.
constexpr TArea Areas[] = {{2, 4, 200, 27},     {30, 30, 93, 77},     {706, 30, 769, 77},
                           {100, 55, 670, 115}, {100, 490, 685, 520}, {84, 550, 715, 590}};

}  // namespace

TEST(Overlays, EveryLayerStaysInItsAreaAndTheMasksWin) {
  SetDecimalSeparator('.');
  TFixedPlayer Player(600000);
  for (int32_t Frame : {1, 2, 33, 99, 100, 257, 399, 1000, 2935, INT_MAX, INT_MIN, -1}) {
    TTestCanvas Canvas;
    DrawOverlays(Frame, Canvas.Buffer, &Player);
    for (auto [X, Y] : Canvas.PixelsNot(0)) {
      bool Inside = false;
      for (const TArea& A : Areas) Inside = Inside || A.Holds(X, Y);
      EXPECT_TRUE(Inside) << "frame " << Frame << " drew at " << X << "," << Y;
      // The scroller's area overlaps the masks, so a lit pixel at (90, 560) passes the area check
      // above and fails here.
      EXPECT_FALSE((X >= 80 && X <= 100 && Y >= 540) || (X >= 700 && X <= 720 && Y >= 540))
          << "frame " << Frame << ": the scroller shows through a mask at " << X << "," << Y;
    }
    EXPECT_TRUE(Canvas.GuardIntact()) << Frame;
  }
}

TEST(Overlays, TheClockNeedsAPlayerWithALength) {
  auto ClockPixels = [](TMusicPosition* Player) {
    TTestCanvas Canvas;
    DrawOverlays(5, Canvas.Buffer, Player);
    size_t Count = 0;
    // The clock ends at row 27 and the layers below it begin at row 30, so counting rows under 30
    // counts the clock alone.
    for (auto [X, Y] : Canvas.PixelsNot(0)) Count += Y < 30 ? 1 : 0;
    return Count;
  };
  TFixedPlayer Playing(600000), Closed(0);
  EXPECT_GT(ClockPixels(&Playing), 0u);
  EXPECT_EQ(ClockPixels(&Closed), 0u);
  EXPECT_EQ(ClockPixels(nullptr), 0u);
}

TEST(Overlays, DrawBothThumbnailsOfTheFrame) {
  TTestCanvas Composed, Thumbnails;
  // Without a player there is no clock, and the title's columns 100 to 670 miss both thumbnails,
  // so the composed pixels must match thumbnails drawn alone.
  DrawOverlays(77, Composed.Buffer, nullptr);
  DrawJuliaThumbnail(77, Thumbnails.Buffer);
  DrawMandelbrotThumbnail(77, Thumbnails.Buffer);
  for (int32_t Y = 30; Y <= 77; ++Y) {
    for (int32_t X = 30; X <= 93; ++X) ASSERT_EQ(Composed.At(X, Y), Thumbnails.At(X, Y)) << X << "," << Y;
    for (int32_t X = 706; X <= 769; ++X) ASSERT_EQ(Composed.At(X, Y), Thumbnails.At(X, Y)) << X << "," << Y;
  }
}
