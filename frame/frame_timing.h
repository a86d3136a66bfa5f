// SPDX-License-Identifier: MIT
// How often frames come, and frames on the music's time line when the music starts with frame 1:
// frame F is shown at (F - 1) / FramesPerSecond seconds. This is the music clock the capture tool
// and the web page's frame checks draw with; the program's own clock is the player's real position.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int32_t FramesPerSecond = 60;

// Milliseconds of music before frame F is shown, floored.
constexpr int64_t FrameStartMs(int64_t Frame) { return (Frame - 1) * 1000 / FramesPerSecond; }

// The position a player of a music LengthMs long reports while frame F is drawn.
constexpr int64_t CapturePositionMs(int64_t Frame, int64_t LengthMs) { return std::min(LengthMs, FrameStartMs(Frame)); }

// The frame in which the demo ends: the first whose position reaches the length.
constexpr int64_t LastFrameForLength(int64_t LengthMs) { return (LengthMs * FramesPerSecond + 999) / 1000 + 1; }
static_assert(CapturePositionMs(LastFrameForLength(3000), 3000) == 3000 &&
              CapturePositionMs(LastFrameForLength(3000) - 1, 3000) < 3000);
