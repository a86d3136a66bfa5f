// SPDX-License-Identifier: MIT
// The music's position and length as the listener meets them. The music's end is the scan's count
// only until decoding has reached it; then it is what decoding delivered, which is what is heard.
// Until then the position stops short of the length, so the demo cannot end early. (Where the
// listener is comes from the device's requests: device_timeline.h.)
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "music/mp3_decoder.h"

// Sample frames at Rate in Ticks of a counter that runs at Frequency; whole seconds first, so that
// the product cannot overflow however long the program runs.
constexpr int64_t TicksToFrames(int64_t Ticks, int64_t Frequency, int32_t Rate) {
  return Ticks / Frequency * Rate + Ticks % Frequency * Rate / Frequency;
}

// And back: ticks of that counter in Frames sample frames at Rate.
constexpr int64_t FramesToTicks(int64_t Frames, int32_t Rate, int64_t Frequency) {
  return Frames / Rate * Frequency + Frames % Rate * Frequency / Rate;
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
