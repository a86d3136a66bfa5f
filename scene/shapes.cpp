// SPDX-License-Identifier: MIT
#include "scene/shapes.h"

#include <cmath>
#include <numbers>

#include "raster/dxtraktor.h"

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr Extended ShapeRadius = 100;

// X and Y are offsets from the centre, not screen positions: the turn is about the origin, and the
// centre is added afterwards.
TCorner Rotated(int32_t X, int32_t Y, double Angle) {
  TCorner C;
  RotatePoint(X, Y, Angle, C.X, C.Y);
  return TCorner{ShapeCentreX + C.X, ShapeCentreY + C.Y};
}

}  // namespace

TCorner CornerAt(Extended Angle, Extended Radius) {
  return TCorner{ShapeCentreX + RoundToInteger(Radius * std::cos(Angle)),
                 ShapeCentreY + RoundToInteger(Radius * std::sin(Angle))};
}

TCorner Project(int32_t CX, int32_t CY, double X, double Y, double Z) {
  // F is 1 in the plane Z = 0 and grows towards the eye: at Z = 200 it is 1.5, so a point 50 from
  // CX lands 75 from it. Z = 600 would divide by zero.
  const Extended F = 600 / (600 - static_cast<Extended>(Z));
  return TCorner{CX + RoundToInteger((X - CX) * F), CY + RoundToInteger((Y - CY) * F)};
}

// The corners of each triangle are 120 degrees apart, and the second triangle is 60 degrees ahead
// of the first. At frame 0 the first one is (700, 300), (550, 387), (550, 213).
std::array<TCorner, 6> HexagramCorners(int32_t FrameCount) {
  const Extended A0 = static_cast<Extended>(FrameCount) / 18;
  return {CornerAt(A0, ShapeRadius),
          CornerAt(A0 + 2 * Pi / 3, ShapeRadius),
          CornerAt(A0 + 4 * Pi / 3, ShapeRadius),
          CornerAt(A0 + Pi / 3, ShapeRadius),
          CornerAt(A0 + Pi, ShapeRadius),
          CornerAt(A0 + 5 * Pi / 3, ShapeRadius)};
}

TQuadCorners SquareCorners(int32_t FrameCount) {
  // Turns the other way from the hexagram.
  const Extended A = static_cast<Extended>(FrameCount) / 18;
  // The 270-degree corner comes before the 180-degree one for strip order: the middle two must be
  // opposite corners, the diagonal both triangles share. In perimeter order the triangles would
  // overlap and leave a quarter of the square unfilled.
  return {CornerAt(-A, ShapeRadius), CornerAt(Pi / 2 - A, ShapeRadius), CornerAt(3 * Pi / 2 - A, ShapeRadius),
          CornerAt(Pi - A, ShapeRadius)};
}

std::array<TQuadCorners, 2> CrossCorners(int32_t FrameCount) {
  const double A = static_cast<double>(static_cast<Extended>(FrameCount) / 28);
  std::array<TQuadCorners, 2> Bars;
  // The upright reaches from -99 to 165 before turning, so its far corners swing about 168 pixels
  // from the centre.
  for (int Bar = 0; Bar < 2; ++Bar)
    for (int V = 0; V < 4; ++V)
      Bars[Bar][V] = Rotated(CrossScale * CrossBars[Bar][V][0], CrossScale * CrossBars[Bar][V][1], A);
  return Bars;
}

void FillCorners(const TQuadCorners& Q, TPixel* Buffer, TPixel Color) {
  FillQuad(Q[0].X, Q[0].Y, Q[1].X, Q[1].Y, Q[2].X, Q[2].Y, Q[3].X, Q[3].Y, Buffer, Color);
}

void DrawHexagram(int32_t FrameCount, TPixel* Buffer) {
  const auto C = HexagramCorners(FrameCount);
  // Both triangles have one colour, so their order does not show where they overlap.
  FillTriangle(C[0].X, C[0].Y, C[1].X, C[1].Y, C[2].X, C[2].Y, Buffer, 0x00FF00);
  FillTriangle(C[3].X, C[3].Y, C[4].X, C[4].Y, C[5].X, C[5].Y, Buffer, 0x00FF00);
}

void DrawSquare(int32_t FrameCount, TPixel* Buffer) { FillCorners(SquareCorners(FrameCount), Buffer, 0xFF0000); }

void DrawCross(int32_t FrameCount, TPixel* Buffer) {
  for (const TQuadCorners& Bar : CrossCorners(FrameCount)) FillCorners(Bar, Buffer, 0xFFFFFF);
}
