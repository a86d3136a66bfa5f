// SPDX-License-Identifier: MIT
// The rotating shapes of the right scene, each turning about (600, 300) with the frame counter:
// hexagram, square, cross, ribbon and pixel-art grid. Each shape is a pure corner computation plus
// a drawing step through FillTriangle / FillQuad. For any frame count (negative ones included) every
// corner stays within x 432..768, y 132..468, so nothing is drawn outside the view or left of x 432.
#pragma once

#include <array>
#include <cstdint>

#include "raster/extended.h"
#include "raster/traktor.h"

struct TCorner {
  int32_t X, Y;
  friend bool operator==(const TCorner&, const TCorner&) = default;
};

// Corners in strip order: FillQuad fills (V1, V2, V3) and (V2, V3, V4).
using TQuadCorners = std::array<TCorner, 4>;

constexpr int32_t ShapeCentreX = 600;
constexpr int32_t ShapeCentreY = 300;

// The point at Angle and Radius around the centre: the offset is rounded (ties to even) before the
// centre is added.
TCorner CornerAt(Extended Angle, Extended Radius);

// Perspective towards (CX, CY) with the eye 600 units in front of the plane Z = 0; Z < 600.
TCorner Project(int32_t CX, int32_t CY, double X, double Y, double Z);

// The two triangles, three corners each: the first in [0, 3), the second in [3, 6).
std::array<TCorner, 6> HexagramCorners(int32_t FrameCount);
TQuadCorners SquareCorners(int32_t FrameCount);

// The cross's table in cross units, strip order; scaled by 33 on the screen.
constexpr int32_t CrossScale = 33;
constexpr int32_t CrossBars[2][4][2] = {
    {{-1, -3}, {1, -3}, {-1, 5}, {1, 5}},  // upright, drawn first
    {{-3, -1}, {3, -1}, {-3, 1}, {3, 1}},  // cross bar, over it
};
std::array<TQuadCorners, 2> CrossCorners(int32_t FrameCount);

constexpr int32_t RibbonQuadCount = 25;
// Quad J (0 to 24) of the ribbon and its shade of blue.
TQuadCorners RibbonQuad(int32_t FrameCount, int32_t J);
TPixel RibbonColour(int32_t FrameCount, int32_t J);

// The 8 x 8 picture, rows from the top, in the platform's colour order 00BBGGRR.
constexpr uint32_t PictureYellow = 0x0000FFFF;
constexpr uint32_t PictureRed = 0x000000FF;
constexpr uint32_t PictureBlack = 0x00000000;
extern const uint32_t Picture[8][8];
constexpr int32_t GridCellSize = 15;
// The cell of picture pixel (Column + 4, Row + 4), Column and Row from -4 to 3.
TQuadCorners GridCellCorners(int32_t FrameCount, int32_t Column, int32_t Row);

void DrawHexagram(int32_t FrameCount, TPixel* Buffer);
void DrawSquare(int32_t FrameCount, TPixel* Buffer);
void DrawCross(int32_t FrameCount, TPixel* Buffer);
void DrawRibbon(int32_t FrameCount, TPixel* Buffer);
void DrawPixelGrid(int32_t FrameCount, TPixel* Buffer);

// Fills the quad's two triangles; shared by the quad-based shapes.
void FillCorners(const TQuadCorners& Q, TPixel* Buffer, TPixel Color);
