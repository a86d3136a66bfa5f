// SPDX-License-Identifier: MIT
#include "tools/scaling/frame_scaling.h"

#include <algorithm>
#include <charconv>

// Works out where a frame lands in an output picture and enlarges it there by a whole factor.
// GeometryForScale gives a picture without a border, GeometryForTarget centres the largest whole
// multiple that fits. TFrameScaler keeps one geometry and creates its block scaler and output
// surface on first use, then reuses them for later frames.
TOutputGeometry GeometryForScale(int32_t FrameWidth, int32_t FrameHeight, int32_t Scale) {
  return TOutputGeometry{Scale, FrameWidth * Scale, FrameHeight * Scale, 0, 0};
}

std::optional<TOutputGeometry> GeometryForTarget(int32_t FrameWidth, int32_t FrameHeight, int32_t Width,
                                                 int32_t Height) {
  // The tighter side decides: 800 x 600 in 1920 x 1080 gives min(2, 1) = 1. A frame larger than
  // the target gives 0 and is refused below.
  const int32_t Scale = std::min(Width / FrameWidth, Height / FrameHeight);
  if (Scale < 1) return std::nullopt;
  // Halves are rounded down to even so that the frame's blocks line up with 4:2:0 colour samples.
  const int32_t Left = (Width - FrameWidth * Scale) / 2 / 2 * 2;
  // With an 800-wide frame in 1366, Left is 283 rounded down to 282, and the right border takes
  // the other 284.
  const int32_t Top = (Height - FrameHeight * Scale) / 2 / 2 * 2;
  return TOutputGeometry{Scale, Width, Height, Left, Top};
}

bool ParseTargetSize(std::string_view Text, int32_t& Width, int32_t& Height) {
  static constexpr struct {
    std::string_view Name;
    int32_t Width, Height;
  } Named[] = {
      {"720p", 1280, 720}, {"1080p", 1920, 1080}, {"1440p", 2560, 1440}, {"2160p", 3840, 2160}, {"4k", 3840, 2160}};
  for (const auto& Size : Named) {
    if (Text == Size.Name) {
      Width = Size.Width;
      Height = Size.Height;
      return true;
    }
  }
  const size_t X = Text.find('x');
  if (X == std::string_view::npos) return false;
  auto Number = [](std::string_view Part, int32_t& Value) {
    // from_chars stops at the first non-digit, so the End check is what refuses "1920x1080p" or a
    // second 'x'.
    const auto [End, Code] = std::from_chars(Part.data(), Part.data() + Part.size(), Value);
    return Code == std::errc() && End == Part.data() + Part.size() && !Part.empty() && Value > 0 && Value <= 16384 &&
           Value % 2 == 0;
  };
  // On false, Width or Height may already have been overwritten: "1920x0" leaves 1920 and 0.
  return Number(Text.substr(0, X), Width) && Number(Text.substr(X + 1), Height);
}

TFrameScaler::TFrameScaler(const TOutputGeometry& Geometry) : Geometry_(Geometry) {}

void TFrameScaler::ScaleInto(const TMemorySurface& Frame, TMemorySurface& Output) {
  const int32_t S = Geometry_.Scale;
  // Built from the first frame's size, so every later frame must have the same dimensions.
  if (!Blocks_) {
    const TRect Destination{Geometry_.Left, Geometry_.Top, Geometry_.Left + Frame.Width() * S,
                            Geometry_.Top + Frame.Height() * S};
    Blocks_.emplace(TSize{Frame.Width(), Frame.Height()}, TPictureFit{Destination, S, TScaleFilter::Nearest});
  }
  Blocks_->Scale(Frame.Row(0), Frame.PitchBytes(), Output.Row(0), Output.PitchBytes());
}

// The result is either Frame itself or Output_, which the next scaled frame overwrites, so use it
// before then and while Frame lives.
const TMemorySurface& TFrameScaler::Scale(const TMemorySurface& Frame) {
  // A target barely larger than the frame still gets its border (802 x 602: the frame at 0, 0).
  if (Geometry_.Scale == 1 && Geometry_.Width == Frame.Width() && Geometry_.Height == Frame.Height()) return Frame;
  if (!Output_) Output_.emplace(Geometry_.Width, Geometry_.Height);
  ScaleInto(Frame, *Output_);
  return *Output_;
}
