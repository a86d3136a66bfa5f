// SPDX-License-Identifier: MIT
#include "tools/icon/icon_picture.h"

#include <algorithm>

#include "frame/frame_cycle.h"
#include "raster/view_size.h"
#include "tools/scaling/frame_scaling.h"

namespace {

constexpr int32_t Frame = 660;
constexpr int32_t CentreX = 600, CentreY = 300;  // the right scene turns about this point
constexpr int32_t Side = 128, Scale = 2;

}  // namespace

TMemorySurface IconPicture() {
  TMemorySurface View(ViewWidth, ViewHeight);
  // Moves the cycle past 659 frames, so the next RenderFrame draws number 660.
  SkipFrames(Frame - 1);
  RenderFrame(View, nullptr);
  TMemorySurface Square(Side, Side);
  // Copies columns 536 to 663 of rows 236 to 363; copy_n does not clip, so a moved centre must
  // keep both ranges inside the view.
  for (int32_t Y = 0; Y < Side; ++Y)
    std::copy_n(View.Row(CentreY - Side / 2 + Y) + CentreX - Side / 2, Side, Square.Row(Y));
  TFrameScaler Scaler(GeometryForScale(Side, Side, Scale));
  return Scaler.Scale(Square);
}
