// Where the listener is in the music, from what the audio device has taken. A device asks for the
// next buffer while it still holds about one buffer to play, so at its latest request the listener
// had heard what was handed over before that request less one buffer; from there the position moves
// with the clock, but never past what was handed over before the request (a device that stalls
// holds the position instead of running ahead of the sound).
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int64_t EstimatedHeardFrames(int64_t TakenBeforeRequest, int64_t BufferFrames, int64_t FramesSinceRequest) {
  return std::clamp<int64_t>(TakenBeforeRequest - BufferFrames + FramesSinceRequest, 0, TakenBeforeRequest);
}

// Sample frames at Rate in Ticks of a counter that runs at Frequency; whole seconds first, so that
// the product cannot overflow however long the program runs.
constexpr int64_t TicksToFrames(int64_t Ticks, int64_t Frequency, int32_t Rate) {
  return Ticks / Frequency * Rate + Ticks % Frequency * Rate / Frequency;
}
