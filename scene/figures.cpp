// SPDX-License-Identifier: MIT
#include "scene/figures.h"

#include <cmath>
#include <numbers>

#include "raster/extended.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr TPixel CurveColor = 0xFF8080;
constexpr TPixel TreeColor = 0x00FF00;
constexpr TPixel LeafColor = 0xFFFFFF;

}  // namespace

// Each level triples the lines, so depth D from 1 up draws 3^(D-1) of them: 2187 at depth 8.
// Depths 0 and 1 give the same single line, and the recursion ends there.
TFloatPoint DrawCurve(TFloatPoint Start, double Angle, double Length, TPixel* Buffer, TPixel Color, int32_t Depth) {
  if (Depth < 2) return PolarLine(Start, Angle, Length, Buffer, Color);
  // For Length 200, L is about 282.8 and the parts are 70.7, 141.4 and 70.7 long. The sideways
  // steps cancel (-50, +100, -50), and the forward ones add up to 50 + 100 + 50 = 200.
  const double L = Length * std::numbers::sqrt2;
  const TFloatPoint P1 = DrawCurve(Start, Angle - Pi / 4, L * 0.25, Buffer, Color, Depth - 1);
  const TFloatPoint P2 = DrawCurve(P1, Angle + Pi / 4, L * 0.5, Buffer, Color, Depth - 1);
  return DrawCurve(P2, Angle - Pi / 4, L * 0.25, Buffer, Color, Depth - 1);
}

// From depth 8 the recursion reaches 2187 leaves through 1093 branches, each branch drawn three
// times.
void DrawTree(TFloatPoint Start, double Angle, double Length, double Spread, double Sway, TPixel* Buffer, TPixel Color,
              int32_t Depth) {
  if (Depth < 2) {
    PolarLine(Start, Angle, Length, Buffer, LeafColor);
    return;
  }
  // Redrawing the branch before each sub-tree decides which colour wins where they share pixels.
  // The three drawings are the same line, so its end and its pixels' ends are worked out once.
  const TFloatPoint End = PolarEnd(Start, Angle, Length);
  // Rounded for drawing only; the sub-trees start from the unrounded End.
  const int32_t X1 = RoundToInteger(Start.X), Y1 = RoundToInteger(Start.Y);
  const int32_t X2 = RoundToInteger(End.X), Y2 = RoundToInteger(End.Y);
  Line(X1, Y1, X2, Y2, Buffer, Color);
  DrawTree(End, Angle - Spread, Length / 3, Spread, Sway, Buffer, Color, Depth - 1);
  Line(X1, Y1, X2, Y2, Buffer, Color);
  // The middle sub-tree keeps nine tenths of the length and bends by Sway, which adds up from
  // level to level; the side ones shrink to a third.
  DrawTree(End, Angle - Sway, Length * 0.9, Spread, Sway, Buffer, Color, Depth - 1);
  Line(X1, Y1, X2, Y2, Buffer, Color);
  DrawTree(End, Angle + Spread, Length / 3, Spread, Sway, Buffer, Color, Depth - 1);
}

int32_t CurveDepth(int32_t FrameCount) {
  // The division is a real one, so the depth changes gradually: frame 15 gives sin(0.5) * 8 =
  // 3.84, hence 4. Frame 0 gives 0.
  const Extended Pulse = std::fabs(std::sin(static_cast<Extended>(FrameCount) / 30)) * 8;
  return RoundToInteger(Pulse);
}

double TreeSway(int32_t FrameCount) {
  // The extended 0.1, rounded once into whichever type Extended is.
  return static_cast<double>(std::sin(static_cast<Extended>(FrameCount) / 70) * static_cast<Extended>(0.1L));
}

void DrawCurveScene(int32_t FrameCount, TPixel* Buffer) {
  DrawCurve(FloatPoint(100.0, 300.0), 0, 200, Buffer, CurveColor, CurveDepth(FrameCount));
}

void DrawTreeScene(int32_t FrameCount, TPixel* Buffer) {
  // The angle -Pi / 2 points up, as y grows downwards.
  DrawTree(FloatPoint(200.0, 400.0), -Pi / 2, 40, 0.4, TreeSway(FrameCount), Buffer, TreeColor, 8);
}
