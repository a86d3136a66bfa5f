// SPDX-License-Identifier: MIT
// The schedules of the composition: which effect each frame draws, and that no frame of the cycle,
// nor any frame around the counter's wrap, writes outside the view.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/composition.h"
#include "scene/figures.h"
#include "scene/particles.h"
#include "scene/shapes.h"
#include "scene/timeline.h"
#include "tests/support/canvas.h"

namespace {

// The rows between the titles and the credit line hold nothing but the two scenes.
constexpr int32_t BandTop = 120;
constexpr int32_t BandBottom = 480;

std::set<TPixel> ColoursIn(const TTestCanvas& Canvas, int32_t Left, int32_t Right) {
  std::set<TPixel> Found;
  for (int32_t Y = BandTop; Y < BandBottom; ++Y)
    for (int32_t X = Left; X < Right; ++X)
      if (Canvas.At(X, Y) != 0) Found.insert(Canvas.At(X, Y));
  return Found;
}

std::string LeftEffect(const TTestCanvas& Canvas) {
  const std::set<TPixel> C = ColoursIn(Canvas, 0, 400);
  if (C == std::set<TPixel>{0xFF8080}) return "curve";
  if (C == std::set<TPixel>{0x00FF00, 0xFFFFFF}) return "tree";
  bool Trails = false;
  for (TPixel P : C) {
    if (P <= 198) {
      Trails = true;
    } else if ((P & 0x00FF00FFu) != 0x00FF0000u) {
      return "mixed";
    }
  }
  return Trails ? "fountain" : C.empty() ? "none" : "mixed";
}

std::string RightEffect(const TTestCanvas& Canvas) {
  const std::set<TPixel> C = ColoursIn(Canvas, 400, 800);
  if (C == std::set<TPixel>{0x00FF00}) return "hexagram";
  if (C == std::set<TPixel>{0xFF0000}) return "square";
  if (C == std::set<TPixel>{0xFFFFFF}) return "cross";
  if (C == std::set<TPixel>{0xFFFF00, 0xFF0000}) return "grid";
  if (C.empty()) return "none";
  for (TPixel P : C)
    if (P > 0xFF) return "mixed";
  return "ribbon";
}

// Particles in full flow, as after the first hundred frames of a run.
void WarmParticles() {
  ResetParticles();
  for (int Frame = 0; Frame < 100; ++Frame) {
    UpdateParticles();
    SpawnParticle();
  }
}

}  // namespace

TEST(Timeline, KeysStayInTheirPeriodAcrossTheWrap) {
  const struct {
    int32_t Frame, Period, Key, Quotient;
  } Cases[] = {{599, 600, 599, 0},
               {600, 600, 0, 1},
               {-1, 600, 599, -1},
               {-600, 600, 0, -1},
               {-601, 600, 599, -2},
               {INT32_MAX, 600, 247, 3579139},
               {INT32_MIN, 600, 352, -3579140},
               {INT32_MIN, 750, 352, -2863312},
               {INT32_MAX, 750, 397, 2863311},
               {-1, 132, 131, -1}};
  for (const auto& C : Cases) {
    EXPECT_EQ(FrameKey(C.Frame, C.Period), C.Key) << C.Frame << " mod " << C.Period;
    EXPECT_EQ(FrameQuotient(C.Frame, C.Period), C.Quotient) << C.Frame << " div " << C.Period;
  }
}

TEST(Timeline, WindowEdgesPickOneEffectOnEachSide) {
  const struct {
    int32_t FrameCount;
    const char* Left;
    const char* Right;
  } Cases[] = {
      {1, "fountain", "hexagram"},    {149, "fountain", "hexagram"}, {150, "fountain", "square"},
      {199, "fountain", "square"},    {200, "curve", "square"},      {299, "curve", "square"},
      {300, "curve", "cross"},        {399, "curve", "cross"},       {400, "tree", "cross"},
      {449, "tree", "cross"},         {450, "tree", "ribbon"},       {599, "tree", "ribbon"},
      {600, "fountain", "grid"},      {749, "fountain", "grid"},     {750, "fountain", "hexagram"},
      {3000, "fountain", "hexagram"}, {-1, "tree", "grid"},          {INT32_MIN, "curve", "cross"},
  };
  TTestCanvas Canvas;
  for (const auto& C : Cases) {
    WarmParticles();
    Canvas.Clear();
    ComposeFrame(C.FrameCount, Canvas.Buffer, nullptr);
    EXPECT_EQ(LeftEffect(Canvas), C.Left) << C.FrameCount;
    EXPECT_EQ(RightEffect(Canvas), C.Right) << C.FrameCount;
  }
  ResetParticles();
}

TEST(Timeline, WholeCycleStaysInsideTheView) {
  // The pairing of left and right effects repeats every 3000 frames; the particles run on from
  // frame 1 as in a real run.
  ResetParticles();
  TTestCanvas Canvas;
  for (int32_t FrameCount = 1; FrameCount <= 3000; ++FrameCount) {
    ComposeFrame(FrameCount, Canvas.Buffer, nullptr);
    if (FrameCount % 25 == 0) {
      ASSERT_TRUE(Canvas.GuardIntact()) << "by frame " << FrameCount;
    }
  }
  ResetParticles();
}

TEST(Timeline, FramesAroundTheCounterWrapStayInsideTheView) {
  ResetParticles();
  TTestCanvas Canvas;
  for (int32_t FrameCount : {INT32_MAX - 2, INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1, INT32_MIN + 2}) {
    Canvas.Clear();
    ComposeFrame(FrameCount, Canvas.Buffer, nullptr);
    EXPECT_TRUE(Canvas.GuardIntact()) << FrameCount;
    EXPECT_FALSE(Canvas.PixelsNot().empty()) << FrameCount;
    const int32_t Depth = CurveDepth(FrameCount);
    EXPECT_GE(Depth, 0);
    EXPECT_LE(Depth, 8);
  }
  ResetParticles();
}

TEST(Timeline, EveryEffectKeepsToItsSideAtTheCounterExtremes) {
  // Whatever the schedule shows there, each effect drawn with the largest and smallest counts (huge
  // angles for the shapes) stays on its own side of the view.
  const struct {
    const char* Name;
    void (*Draw)(int32_t, TPixel*);
    int32_t Left, Right;
  } Effects[] = {{"curve", DrawCurveScene, 0, 399},    {"tree", DrawTreeScene, 0, 399},
                 {"hexagram", DrawHexagram, 432, 799}, {"square", DrawSquare, 432, 799},
                 {"cross", DrawCross, 432, 799},       {"ribbon", DrawRibbon, 432, 799},
                 {"grid", DrawPixelGrid, 432, 799}};
  for (const auto& E : Effects) {
    for (int32_t FrameCount : {INT32_MAX, INT32_MAX - 1, INT32_MIN, INT32_MIN + 1, -1}) {
      TTestCanvas Canvas;
      E.Draw(FrameCount, Canvas.Buffer);
      EXPECT_TRUE(Canvas.GuardIntact()) << E.Name << " at " << FrameCount;
      const TPoints Drawn = Canvas.PixelsNot();
      EXPECT_FALSE(Drawn.empty()) << E.Name << " at " << FrameCount;
      for (auto [X, Y] : Drawn) {
        ASSERT_GE(X, E.Left) << E.Name << " at " << FrameCount;
        ASSERT_LE(X, E.Right) << E.Name << " at " << FrameCount;
      }
    }
  }
}
