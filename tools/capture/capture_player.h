// SPDX-License-Identifier: MIT
// The capture's stand-in for the media player: Length is fixed and Position follows the frame
// being drawn as if the music had started with frame 1 (CapturePositionMs).
#pragma once

#include <cstdint>

#include "frame/frame_timing.h"
#include "overlays/music_position.h"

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
