// SPDX-License-Identifier: MIT
// The ribbon: a band of quads around a loop tilted by 45 degrees, seen in perspective.
#include <cmath>
#include <numbers>

#include "raster/sin_cos_memo.h"
#include "scene/shapes.h"

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr int32_t FocusX = 600;
constexpr int32_t FocusY = 325;

// A point on the band's edge at loop angle A; Top is 300 for the upper edge, 330 for the lower.
TCorner EdgePoint(Extended A, double Top) {
  Extended Sin, Cos;
  ExtendedSinCos(A, Sin, Cos);
  return Project(FocusX, FocusY, static_cast<double>(600 + 50 * Sin), static_cast<double>(Top + 50 * Cos),
                 static_cast<double>(200 + 50 * Cos));
}

Extended Turn(int32_t FrameCount) { return static_cast<Extended>(FrameCount) / 30; }

// The loop angle of the boundary between quads J - 1 and J: quad J spans boundaries J and J + 1.
Extended BoundaryAngle(int32_t FrameCount, int32_t J) { return J * Pi / 12 + Turn(FrameCount); }

}  // namespace

TQuadCorners RibbonQuad(int32_t FrameCount, int32_t J) {
  const Extended A = BoundaryAngle(FrameCount, J);
  const Extended B = BoundaryAngle(FrameCount, J + 1);
  return {EdgePoint(A, 300), EdgePoint(B, 300), EdgePoint(A, 330), EdgePoint(B, 330)};
}

TPixel RibbonColour(int32_t FrameCount, int32_t J) {
  // Brightest at the near and far side of the loop, dark at its left and right.
  const Extended Middle = (J + static_cast<Extended>(0.5)) * Pi / 12 + Turn(FrameCount);
  Extended Sin, Cos;
  ExtendedSinCos(Middle, Sin, Cos);
  return static_cast<TPixel>(RoundToInteger(std::fabs(Cos) * 255));
}

void DrawRibbon(int32_t FrameCount, TPixel* Buffer) {
  // Neighbouring quads share a boundary: its two points are projected once, as RibbonQuad would.
  TCorner Upper[RibbonQuadCount + 1], Lower[RibbonQuadCount + 1];
  for (int32_t J = 0; J <= RibbonQuadCount; ++J) {
    const Extended A = BoundaryAngle(FrameCount, J);
    Upper[J] = EdgePoint(A, 300);
    Lower[J] = EdgePoint(A, 330);
  }
  // Quad 24 covers the same span as quad 0 and is drawn over it.
  for (int32_t J = 0; J < RibbonQuadCount; ++J)
    FillCorners({Upper[J], Upper[J + 1], Lower[J], Lower[J + 1]}, Buffer, RibbonColour(FrameCount, J));
}
