// SPDX-License-Identifier: MIT
// Where the listener is in the music, from what the audio device has taken. A device asks for the
// next buffer while it still holds about one buffer to play, so at its latest request the listener
// had heard what was handed over before that request less one buffer; from there the position moves
// with the clock, but never past what was handed over before the request (a device that stalls
// holds the position instead of running ahead of the sound). Silence handed over in place of music
// that was not decoded in time is not music: it is taken off. And the music's end is the scan's
// count only until decoding has reached it; then it is what decoding delivered, which is what is
// heard. Until then the position stops short of the length, so the demo cannot end early.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "music/mp3_decoder.h"

constexpr int64_t EstimatedHeardFrames(int64_t TakenBeforeRequest, int64_t BufferFrames, int64_t FramesSinceRequest) {
  return std::clamp<int64_t>(TakenBeforeRequest - BufferFrames + FramesSinceRequest, 0, TakenBeforeRequest);
}

// Sample frames at Rate in Ticks of a counter that runs at Frequency; whole seconds first, so that
// the product cannot overflow however long the program runs.
constexpr int64_t TicksToFrames(int64_t Ticks, int64_t Frequency, int32_t Rate) {
  return Ticks / Frequency * Rate + Ticks % Frequency * Rate / Frequency;
}

struct TMusicEnd {
  int64_t ScannedFrames = 0;
  int64_t DecodedFrames = -1;  // -1 until decoding has reached the end
  constexpr bool Known() const { return DecodedFrames >= 0; }
  constexpr int64_t Frames() const { return Known() ? DecodedFrames : ScannedFrames; }
};

constexpr int32_t LengthMsFor(const TMusicEnd& End) {
  return static_cast<int32_t>(std::min<int64_t>(SampleFramesToMs(End.Frames(), MusicRate), INT32_MAX));
}

constexpr int32_t PositionMsFor(int64_t HeardFrames, const TMusicEnd& End) {
  const int32_t Length = LengthMsFor(End);
  const int64_t Heard = SampleFramesToMs(std::clamp<int64_t>(HeardFrames, 0, End.Frames()), MusicRate);
  return static_cast<int32_t>(std::min<int64_t>(Heard, End.Known() ? Length : std::max(Length - 1, 0)));
}
