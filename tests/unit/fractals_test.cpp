// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "overlays/fractals.h"
#include "raster/dxtraktor.h"
#include "tests/support/canvas.h"

namespace {

// The straightforward escape-time loop, written out plainly: coordinates by repeated
// addition, one sample after another. The drawing code must match it bit for bit.
struct TReference {
  // When true, the sample point is the start value of z and c stays at (CRe, CIm); when false, z
  // starts at 0 and the sample point is c.
  bool Julia;
  int32_t Width, Height, MaxIter;
  // Bailout is compared with the squared magnitude, so 4 means a radius of 2. Zoom is the distance
  // in the plane from the left edge of the view to CentreRe.
  Extended Bailout, Zoom;
  int32_t Samples;
  Extended CentreRe, CentreIm, CRe, CIm;

  // Returns a count from 1 to MaxIter, given MaxIter of at least 1. For c = 1.5, z becomes 1.5
  // (squared 2.25, stays) and then 3.75 (squared about 14.06, leaves), so the result is 2.
  int32_t Escape(Extended PX, Extended PY) const {
    Extended ZR = Julia ? PX : 0, ZI = Julia ? PY : 0;
    const Extended CR = Julia ? CRe : PX, CI = Julia ? CIm : PY;
    int32_t J = 0;
    while (true) {
      const Extended R = ZR * ZR - ZI * ZI + CR;
      const Extended I = (ZR * 2) * ZI + CI;
      ZR = R;
      ZI = I;
      J = J + 1;
      const Extended M = ZR * ZR + ZI * ZI;
      // The limit is tested before the magnitude, so a sample that escapes exactly at MaxIter
      // returns the same count as one that never escapes, and Pixels treats both as black.
      if (J == MaxIter) break;
      // The negated comparison also ends the loop on a NaN, and a magnitude equal to Bailout goes
      // on iterating.
      if (!(M <= Bailout)) break;
    }
    return J;
  }

  // Escape counts of every sample, row by row, pixel by pixel, sy then sx.
  std::vector<int32_t> Counts() const {
    std::vector<int32_t> Out;
    const Extended Step = Zoom / (Width / 2);  // NOLINT(bugprone-integer-division): Width div 2, as drawn
    Extended Im = CentreIm - Zoom * (static_cast<Extended>(Height) / Width);
    for (int32_t Row = 0; Row < Height; ++Row) {
      // The step is added before the row is used, while Re is advanced after use. With Width 2,
      // Height 2, Zoom 1 and CentreIm 0, Im starts at -1 and row 0 is drawn at 0.
      Im = Im + Step;
      Extended Re = CentreRe - Zoom;
      for (int32_t Column = 0; Column < Width; ++Column) {
        for (int32_t SY = 1; SY <= Samples; ++SY) {
          for (int32_t SX = 1; SX <= Samples; ++SX) {
            // Samples sit at the centres of equal cells inside the pixel: two per axis lie at
            // -Step / 4 and +Step / 4 around Re. The order of operations matters, because
            // regrouping the terms can change the last bits.
            const Extended PX = Re - Step * 0.5 + Step / (2 * Samples) + (Step / (2 * Samples)) * (2 * (SX - 1));
            const Extended PY = Im - Step * 0.5 + Step / (2 * Samples) + (Step / (2 * Samples)) * (2 * (SY - 1));
            Out.push_back(Escape(PX, PY));
          }
        }
        // Repeated addition carries its rounding error along the row. Computing the start plus
        // Column * Step could differ in the last bits and shift a count near the edge of the set.
        Re = Re + Step;
      }
    }
    return Out;
  }

  std::vector<TPixel> Pixels() const {
    const std::vector<int32_t> J = Counts();
    // The first row holds the Mandelbrot factors and the second the Julia ones, each as red,
    // green, blue.
    const uint32_t Factors[2][3] = {{37, 70, 105}, {64, 85, 103}};
    const uint32_t* F = Factors[Julia ? 1 : 0];
    std::vector<TPixel> Out;
    const size_t PerPixel = static_cast<size_t>(Samples) * Samples;
    for (size_t P = 0; P * PerPixel < J.size(); ++P) {
      uint32_t Red = 0, Green = 0, Blue = 0;
      for (size_t S = 0; S < PerPixel; ++S) {
        const uint32_t Count = static_cast<uint32_t>(J[P * PerPixel + S]);
        // Skipped samples add nothing to the sums but still count in the divisor N, so a pixel
        // that is partly in the set comes out darker.
        if (static_cast<int32_t>(Count) >= MaxIter) continue;
        // Each product is reduced modulo 256 before it is added, so the average is taken over
        // wrapped channel values. Mandelbrot count 7 gives red 259, which wraps to 3.
        Red += F[0] * Count % 256;
        Green += F[1] * Count % 256;
        Blue += F[2] * Count % 256;
      }
      const Extended N = static_cast<Extended>(PerPixel);
      // With the default rounding mode, llrint takes halves to the even neighbour: a sum of 2 over
      // 4 samples gives 0, a sum of 6 gives 2.
      Out.push_back(RGBPixel(static_cast<int32_t>(std::llrint(Red / N)), static_cast<int32_t>(std::llrint(Green / N)),
                             static_cast<int32_t>(std::llrint(Blue / N))));
    }
    return Out;
  }

  // DrawJulia takes no centre, so a Julia view must keep CentreRe and CentreIm at 0 or Counts
  // would describe another picture than the one drawn.
  void Draw(int32_t X, int32_t Y, TPixel* Buffer) const {
    if (Julia) {
      DrawJulia(X, Y, Width, Height, Buffer, MaxIter, Bailout, Zoom, Samples, CRe, CIm);
    } else {
      DrawMandelbrot(X, Y, Width, Height, Buffer, MaxIter, Bailout, Zoom, Samples, CentreRe, CentreIm);
    }
  }
};

// The constant c moves round the unit circle, once in about 126 frames. These values must agree
// with DrawJuliaThumbnail, whose output is compared with this view.
TReference JuliaOfFrame(int32_t F) {
  const Extended E = F;
  return TReference{true, 64, 48, 15, 4, 2, 1, 0, 0, std::cos(E / 20), std::sin(E / 20)};
}

// Zoom swings between 0 and 2 while the centre circles -0.5 at radius 1. DrawMandelbrotThumbnail
// is held to the same values.
TReference MandelbrotOfFrame(int32_t F) {
  const Extended E = F;
  return TReference{false, 64, 48, 15, 4, std::sin(E / 16) + 1, 1, std::cos(E / 20) - 0.5, std::sin(E / 20), 0, 0};
}

// Draws the view at (X, Y) on a canvas of background colour and returns the box; checks that
// nothing outside the box changed.
std::vector<TPixel> Drawn(const TReference& V, int32_t X, int32_t Y) {
  TTestCanvas Canvas;
  // A background other than black makes stray black pixels outside the box show up too.
  constexpr TPixel Background = 0x00123456u;
  Canvas.Clear(Background);
  V.Draw(X, Y, Canvas.Buffer);
  std::vector<TPixel> Box;
  for (auto [PX, PY] : Canvas.PixelsNot(Background))
    EXPECT_TRUE(PX >= X && PX < X + V.Width && PY >= Y && PY < Y + V.Height) << PX << "," << PY;
  // Collected row by row, the order Pixels uses, so the two vectors can be compared element by
  // element.
  for (int32_t Row = 0; Row < V.Height; ++Row)
    for (int32_t Column = 0; Column < V.Width; ++Column) Box.push_back(Canvas.At(X + Column, Y + Row));
  EXPECT_TRUE(Canvas.GuardIntact());
  return Box;
}

}  // namespace

TEST(Fractals, JuliaOfTheFirstFrameStartsWithTheWorkedPixel) {
  TTestCanvas Canvas;
  DrawJuliaThumbnail(1, Canvas.Buffer);
  EXPECT_EQ(Canvas.At(30, 30), 0x405567u);
  // Step is 2 / 32 = 0.0625, so the first sample is (-2, -1.4375). One iteration takes z to about
  // (2.93, 5.8), far past the bailout.
  EXPECT_EQ(JuliaOfFrame(1).Counts()[0], 1);
}

TEST(Fractals, EachEscapeCountHasItsColour) {
  // The known colours of single samples, checked wherever the reference sees that count.
  const std::map<int32_t, TPixel> JuliaColours = {{1, 0x405567}, {4, 0x00549C}, {8, 0x00A838}};
  const std::map<int32_t, TPixel> MandelbrotColours = {{1, 0x254669}, {2, 0x4A8CD2}, {7, 0x03EADF}};
  std::map<int32_t, int> Seen;
  for (int32_t F : {1, 40, 90, 130, 200, 260}) {
    for (const TReference& V : {JuliaOfFrame(F), MandelbrotOfFrame(F)}) {
      const auto& Colours = V.Julia ? JuliaColours : MandelbrotColours;
      const std::vector<int32_t> J = V.Counts();
      const std::vector<TPixel> Box = Drawn(V, 30, 30);
      // One index serves both vectors only because these views take a single sample per pixel.
      for (size_t P = 0; P < J.size(); ++P) {
        const auto Known = Colours.find(J[P]);
        if (Known == Colours.end()) continue;
        EXPECT_EQ(Box[P], Known->second) << "frame " << F << " j " << J[P];
        // Counts stop at 15 here, so adding 100 keeps the Julia keys apart from the Mandelbrot
        // ones.
        ++Seen[(V.Julia ? 100 : 0) + J[P]];
      }
    }
  }
  // Without this, a colour whose count never occurred in the chosen frames would pass unchecked.
  for (int32_t Key : {101, 104, 108, 1, 2, 7}) EXPECT_GT(Seen[Key], 0) << Key;
}

TEST(Fractals, SamplesThatNeverLeaveTheBailoutAreBlack) {
  // Width 2, Height 2, Zoom 1: row 0 lies on CentreIm and column 1 on CentreRe.
  struct TCase {
    const char* Name;
    Extended CentreRe;
    int32_t MaxIter;
    TPixel Expected;
  };
  const TCase Cases[] = {
      {"c = 0 is in the set", 0, 15, 0},
      {"c = 1.5 escapes at 2", 1.5, 15, 0x4A8CD2},
      {"escaping at MaxIter counts as not escaped", 1.5, 2, 0},
      {"one more iteration lets it escape", 1.5, 3, 0x4A8CD2},
      {"c = 2.5 escapes at once", 2.5, 15, 0x254669},
      {"a magnitude equal to the bailout stays: c = 2 escapes at 2", 2, 15, 0x4A8CD2},
      {"escape at the first iteration with MaxIter 1 is no escape", 2.5, 1, 0},
  };
  for (const auto& C : Cases) {
    TTestCanvas Canvas;
    DrawMandelbrot(10, 10, 2, 2, Canvas.Buffer, C.MaxIter, 4, 1, 1, C.CentreRe, 0);
    EXPECT_EQ(Canvas.At(11, 10), C.Expected) << C.Name;
  }
}

TEST(Fractals, HeightZeroDrawsNothing) {
  TTestCanvas Canvas;
  Canvas.Clear(7);
  DrawJulia(30, 30, 64, 0, Canvas.Buffer, 15, 4, 2, 1, 0.3, 0.5);
  DrawMandelbrot(30, 30, 64, 0, Canvas.Buffer, 15, 4, 2, 2, -0.5, 0);
  EXPECT_TRUE(Canvas.PixelsNot(7).empty());
  EXPECT_TRUE(Canvas.GuardIntact());
}

TEST(Fractals, MatchTheStraightforwardLoopOnTheFramesOfARun) {
  // A spread of frames, with those where the Mandelbrot zoom is nearly 0 (sin(F / 16) near -1).
  for (int32_t F : {1, 2, 17, 75, 76, 100, 176, 277, 377, 600, 1234, 2999, 3000, 50001, -5, INT32_MAX}) {
    const TReference J = JuliaOfFrame(F), M = MandelbrotOfFrame(F);
    EXPECT_EQ(Drawn(J, 30, 30), J.Pixels()) << "Julia, frame " << F;
    EXPECT_EQ(Drawn(M, 706, 30), M.Pixels()) << "Mandelbrot, frame " << F;
  }
  TTestCanvas Canvas;
  // Both thumbnails share one canvas without a clear between them; their boxes, columns 30 to 93
  // and 706 to 769, do not overlap.
  DrawJuliaThumbnail(321, Canvas.Buffer);
  DrawMandelbrotThumbnail(321, Canvas.Buffer);
  const std::vector<TPixel> J = JuliaOfFrame(321).Pixels(), M = MandelbrotOfFrame(321).Pixels();
  for (int32_t Row = 0; Row < 48; ++Row) {
    for (int32_t Column = 0; Column < 64; ++Column) {
      EXPECT_EQ(Canvas.At(30 + Column, 30 + Row), J[static_cast<size_t>(Row * 64 + Column)]);
      EXPECT_EQ(Canvas.At(706 + Column, 30 + Row), M[static_cast<size_t>(Row * 64 + Column)]);
    }
  }
}

TEST(Fractals, MatchTheStraightforwardLoopWithSupersamplingAndOddBoxes) {
  // Width 63 makes Width / 2 round down to 31, so Step is Zoom / 31 and not Zoom / 31.5.
  const TReference Cases[] = {
      {true, 63, 47, 15, 4, 2, 2, 0, 0, -0.8, 0.156},
      {false, 40, 30, 20, 4, 1.25, 3, -0.75, 0.1, 0, 0},
      {false, 7, 5, 15, 6.5, 0.01, 4, -0.7436, 0.1318, 0, 0},
      {true, 2, 9, 15, 4, 2, 1, 0, 0, 0.285, 0.01},
      // Wider than the coordinate table holds.
      {false, 700, 6, 15, 4, 2, 2, -0.5, 0, 0, 0},
      {true, 40, 4, 10, 4, 1.5, 40, 0, 0, -0.4, 0.6},
  };
  for (const auto& V : Cases)
    EXPECT_EQ(Drawn(V, 50, 100), V.Pixels())
        << (V.Julia ? "Julia " : "Mandelbrot ") << V.Width << "x" << V.Height << " samples " << V.Samples;
}
