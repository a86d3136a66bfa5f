// SPDX-License-Identifier: MIT
// The pixel-art grid: the 8 x 8 picture as 15-pixel cells, rotated about the centre.
#include "scene/shapes.h"

namespace {

constexpr uint32_t Y = PictureYellow;
constexpr uint32_t R = PictureRed;
constexpr uint32_t K = PictureBlack;

}  // namespace

// A yellow smiling face with red eyes on black corners.
// One row of the picture a line.
// clang-format off
constexpr uint32_t Picture[8][8] = {
    {K, K, Y, Y, Y, Y, K, K},
    {K, Y, Y, Y, Y, Y, Y, K},
    {Y, Y, R, Y, Y, R, Y, Y},
    {Y, Y, Y, Y, Y, Y, Y, Y},
    {Y, K, Y, Y, Y, Y, K, Y},
    {Y, Y, K, K, K, K, Y, Y},
    {K, Y, Y, Y, Y, Y, Y, K},
    {K, K, Y, Y, Y, Y, K, K},
};
// clang-format on

TQuadCorners GridCellCorners(int32_t FrameCount, int32_t Column, int32_t Row) {
  const double A = static_cast<double>(static_cast<Extended>(FrameCount) / 35);
  const int32_t Left = GridCellSize * Column;
  const int32_t Top = GridCellSize * Row;
  const int32_t Right = Left + GridCellSize;
  const int32_t Bottom = Top + GridCellSize;
  TQuadCorners Q;
  const int32_t Unrotated[4][2] = {{Left, Top}, {Right, Top}, {Left, Bottom}, {Right, Bottom}};
  for (int V = 0; V < 4; ++V) {
    RotatePoint(Unrotated[V][0], Unrotated[V][1], A, Q[V].X, Q[V].Y);
    Q[V].X += ShapeCentreX;
    Q[V].Y += ShapeCentreY;
  }
  return Q;
}

void DrawPixelGrid(int32_t FrameCount, TPixel* Buffer) {
  for (int32_t Row = -4; Row <= 3; ++Row)
    for (int32_t Column = -4; Column <= 3; ++Column)
      FillCorners(GridCellCorners(FrameCount, Column, Row), Buffer, ColorToPixel(Picture[Row + 4][Column + 4]));
}
