// SPDX-License-Identifier: MIT
// Frames made larger for sharing: every pixel becomes an N x N block (nothing blurred), placed in
// the middle of a canvas with a black border when the canvas is larger. Video sites encode in 4:2:0
// (one colour sample per 2 x 2 pixels) and give larger uploads more bitrate, so one-pixel lines
// and the small font survive only when scaled up. Pixels stay 00RRGGBB words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/memory_surface.h"
#include "frame/picture_scaler.h"
#include "raster/view_size.h"

struct TOutputGeometry {
  int32_t Scale = 1;
  int32_t Width = ViewWidth, Height = ViewHeight;  // the whole output picture
  int32_t Left = 0, Top = 0;                       // where the scaled frame starts in it
  friend bool operator==(const TOutputGeometry&, const TOutputGeometry&) = default;
};

constexpr int32_t MaxOutputScale = 4;

// The frame (FrameWidth x FrameHeight) scaled by Scale, nothing around it.
TOutputGeometry GeometryForScale(int32_t FrameWidth, int32_t FrameHeight, int32_t Scale);
// The largest integer scale whose picture fits Width x Height, centred; nullopt when not even the
// unscaled frame fits.
std::optional<TOutputGeometry> GeometryForTarget(int32_t FrameWidth, int32_t FrameHeight, int32_t Width,
                                                 int32_t Height);

// Target sizes by the names video sites use ("1080p", "4k", ...) or as WIDTHxHEIGHT (both even, as
// 4:2:0 video needs); false for anything else.
bool ParseTargetSize(std::string_view Text, int32_t& Width, int32_t& Height);

class TFrameScaler {
 public:
  explicit TFrameScaler(const TOutputGeometry& Geometry);
  const TMemorySurface& Scale(const TMemorySurface& Frame);
  // Frame's blocks into Output (of the geometry's size, the frame's size at the identity); the
  // border is left as it is.
  void ScaleInto(const TMemorySurface& Frame, TMemorySurface& Output);

 private:
  TOutputGeometry Geometry_;
  std::optional<TMemorySurface> Output_;
  // The fitting rule's scaler in its whole-number case, made for the first frame's size.
  std::optional<TPictureScaler> Blocks_;
};
