// The capture's stand-in for the media player: Length is fixed and Position follows the frame
// being drawn as if the music had started with frame 1: min(Length, floor((F - 1) * 1000 / 60)).
#pragma once

#include <algorithm>
#include <cstdint>

#include "overlays/music_position.h"

constexpr int64_t CapturePositionMs(int64_t Frame, int64_t LengthMs) {
  return std::min(LengthMs, (Frame - 1) * 1000 / 60);
}

// The frame in which the demo ends: the first whose Position reaches Length.
constexpr int64_t LastFrameForLength(int64_t LengthMs) { return (LengthMs * 60 + 999) / 1000 + 1; }

class TCapturePlayer final : public TMusicPosition {
 public:
  explicit TCapturePlayer(int32_t LengthMs) : Length_(LengthMs) {}
  void SetFrame(int32_t Frame) { Frame_ = Frame; }
  int32_t Length() override { return Length_; }
  int32_t Position() override { return static_cast<int32_t>(CapturePositionMs(Frame_, Length_)); }

 private:
  int32_t Length_;
  int32_t Frame_ = 1;
};
