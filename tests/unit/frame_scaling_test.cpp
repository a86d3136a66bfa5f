// SPDX-License-Identifier: MIT
#include "tools/scaling/frame_scaling.h"

#include <gtest/gtest.h>

TEST(FrameScaling, TargetsTakeTheLargestWholeScaleThatFitsCentred) {
  const struct {
    const char* Target;
    TOutputGeometry Expected;
  } Cases[] = {
      {"720p", {1, 1280, 720, 240, 60}},    {"1080p", {1, 1920, 1080, 560, 240}}, {"1440p", {2, 2560, 1440, 480, 120}},
      {"2160p", {3, 3840, 2160, 720, 180}}, {"4k", {3, 3840, 2160, 720, 180}},    {"800x600", {1, 800, 600, 0, 0}},
      {"1600x1200", {2, 1600, 1200, 0, 0}}, {"1602x1210", {2, 1602, 1210, 0, 4}},  // odd halves are rounded down to
                                                                                   // even
  };
  for (const auto& C : Cases) {
    int32_t Width = 0, Height = 0;
    ASSERT_TRUE(ParseTargetSize(C.Target, Width, Height)) << C.Target;
    const auto Geometry = GeometryForTarget(800, 600, Width, Height);
    ASSERT_TRUE(Geometry) << C.Target;
    EXPECT_EQ(*Geometry, C.Expected) << C.Target;
  }
  EXPECT_EQ(GeometryForScale(800, 600, 4), (TOutputGeometry{4, 3200, 2400, 0, 0}));
}

TEST(FrameScaling, RefusesSizesThatCannotHoldTheFrameOrEncode) {
  int32_t Width = 0, Height = 0;
  for (const char* Bad : {"", "1080", "1080i", "x", "1920x", "x1080", "1921x1080", "1920x1081", "-800x600", "800x600x2",
                          "0x0", "99999x600", "1920X1080"})
    EXPECT_FALSE(ParseTargetSize(Bad, Width, Height)) << Bad;
  EXPECT_FALSE(GeometryForTarget(800, 600, 798, 1000));
  EXPECT_FALSE(GeometryForTarget(800, 600, 1000, 598));
}

// A 3 x 2 frame with six different pixels (a mirrored or transposed copy cannot pass) drawn at
// scale 2 into a canvas with a border, after a frame of other colours: every block is the new
// frame's, and the border is black. The identity geometry hands the frame itself on.
TEST(FrameScaling, EveryPixelBecomesABlockAndTheBorderIsBlack) {
  TMemorySurface Frame(3, 2);
  Frame.FillColor(0x00777777);
  const uint32_t Colours[2][3] = {{0x00FF0000, 0x0000FF00, 0x000000FF}, {0x00123456, 0x00ABCDEF, 0x00FFFFFF}};
  const auto Geometry = GeometryForTarget(3, 2, 10, 7);
  ASSERT_TRUE(Geometry);
  ASSERT_EQ(*Geometry, (TOutputGeometry{3, 10, 7, 0, 0}));
  TFrameScaler Scaler(TOutputGeometry{2, 10, 8, 2, 2});
  Scaler.Scale(Frame);
  for (int32_t Y = 0; Y < 2; ++Y)
    for (int32_t X = 0; X < 3; ++X) Frame.Row(Y)[X] = Colours[Y][X];
  const TMemorySurface& Output = Scaler.Scale(Frame);
  ASSERT_EQ(Output.Width(), 10);
  ASSERT_EQ(Output.Height(), 8);
  for (int32_t Y = 0; Y < 8; ++Y) {
    for (int32_t X = 0; X < 10; ++X) {
      const bool Inside = X >= 2 && X < 8 && Y >= 2 && Y < 6;
      const uint32_t Expected = Inside ? Colours[(Y - 2) / 2][(X - 2) / 2] : 0u;
      EXPECT_EQ(Output.PixelAt(X, Y), Expected) << "at " << X << ", " << Y;
    }
  }
  TFrameScaler Identity(GeometryForScale(3, 2, 1));
  EXPECT_EQ(&Identity.Scale(Frame), &Frame);
  // A target a little larger (802 x 602 for the demo's frame): the frame unscaled at the corner
  // (halves rounded down to even), black beside and below it, not the frame alone.
  TFrameScaler Bordered(*GeometryForTarget(3, 2, 4, 4));
  const TMemorySurface& Framed = Bordered.Scale(Frame);
  ASSERT_EQ(Framed.Width(), 4);
  ASSERT_EQ(Framed.Height(), 4);
  for (int32_t Y = 0; Y < 4; ++Y)
    for (int32_t X = 0; X < 4; ++X)
      EXPECT_EQ(Framed.PixelAt(X, Y), X < 3 && Y < 2 ? Colours[Y][X] : 0u) << "at " << X << ", " << Y;
}
