// SPDX-License-Identifier: MIT
// When the listener hears what the audio device is handed, as its requests tell. A device asks for
// more when it still holds about QueueFrames to play (what the sound server keeps of SDL's buffer:
// sdl_media_player.h), so each request says when the first frame it was ever handed was heard: the
// request's time, less the time of what had been handed before it, plus the time of that queue.
// Requests come unevenly (a server asks in pieces of its own, which the device's buffers do not
// match), so the estimate is the mean over the latest of them; being made afresh at every request,
// it follows a device whose clock runs apart from the counter's. A request far from the estimate
// (a device that took what it was given before it started to play, as Wine's does while a sound
// server wakes, or one that stalled) starts the estimate afresh; it is settled once its requests
// span a few tenths of a second. Counter readings are the performance counter's, Frequency ticks a
// second; frames are at the music's rate.
#pragma once

#include <array>
#include <cstdint>

class TDeviceTimeline {
 public:
  TDeviceTimeline(int64_t QueueFrames, int64_t Frequency, int32_t Rate);

  // A request at Counter, after HandedBefore frames (music and silence) had been handed over.
  void Request(int64_t Counter, int64_t HandedBefore);
  bool Started() const { return Count_ > 0; }
  // Enough requests seen, over long enough, for the mean to hold within a few milliseconds.
  bool Settled() const { return Count_ >= SettledRequests && LastRequest_ - FirstRequest_ >= SettledTicks(); }
  // The counter reading at which the first frame handed over was heard (only once Started).
  int64_t FirstHeard() const;
  // Frames heard by Counter: negative before the first, and not bounded by what was handed over.
  int64_t HeardAt(int64_t Counter) const;

 private:
  static constexpr int Window = 64;
  static constexpr int SettledRequests = 4;
  static constexpr int64_t SettledMs = 150;
  static constexpr int64_t JumpMs = 50;
  int64_t SettledTicks() const { return SettledMs * Frequency_ / 1000; }

  int64_t Queue_, Frequency_;
  int32_t Rate_;
  int64_t Origin_ = 0;                    // the first estimate; the others are kept relative to it
  std::array<int64_t, Window> Starts_{};  // the latest estimates, less Origin_
  int Count_ = 0, Next_ = 0;
  int64_t FirstRequest_ = 0, LastRequest_ = 0;  // of the estimate now made
};
