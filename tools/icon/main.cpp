// SPDX-License-Identifier: MIT
// velkor-icon: the program's icon, made from the demo's own pixels. Frame 660 shows the pixel-art
// face upright (the grid turns by FrameCount / 35 radians: 660 / 35 is just past 6 pi); the
// 128 x 128 square around its centre, every pixel doubled, is a 256 x 256 PNG.
// Usage: velkor-icon OUT.png   (exit code 0 when written, 1 when not, 2 on bad usage)
#include <algorithm>
#include <cstdio>
#include <string>

#include "frame/frame_cycle.h"
#include "frame/memory_surface.h"
#include "raster/view_size.h"
#include "tools/capture/png_writer.h"
#include "tools/scaling/frame_scaling.h"

namespace {

constexpr int32_t Frame = 660;
constexpr int32_t CentreX = 600, CentreY = 300;  // the right scene turns about this point
constexpr int32_t Side = 128, Scale = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velkor-icon OUT.png\n", stderr);
    return 2;
  }
  TMemorySurface View(ViewWidth, ViewHeight);
  SkipFrames(Frame - 1);
  RenderFrame(View, nullptr);
  TMemorySurface Square(Side, Side);
  for (int32_t Y = 0; Y < Side; ++Y)
    std::copy_n(View.Row(CentreY - Side / 2 + Y) + CentreX - Side / 2, Side, Square.Row(Y));
  TFrameScaler Scaler(GeometryForScale(Side, Side, Scale));
  std::string Error;
  if (!WritePng(argv[1], Scaler.Scale(Square), Error)) {
    std::fprintf(stderr, "velkor-icon: %s\n", Error.c_str());
    return 1;
  }
  return 0;
}
