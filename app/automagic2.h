// SPDX-License-Identifier: MIT
// automagic2: the frame clock. A thread that waits for each deadline of the sixty-a-second schedule
// (frame_schedule.h) on the performance counter and has the main thread draw and present one frame
// (SignalFrame), blocking until that is done, so frames never overlap. Terminate takes effect after
// the next frame has been signalled; WaitFor serves that frame. The schedule goes with the music
// (TMusicStart): it starts Lead before the moment the music's first frame is heard, so that each
// frame reaches the screen with its music, and follows that moment as the player's estimate of it
// moves; without one (no music has been heard within a few seconds) it starts at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/frame_schedule.h"
#include "platform/thread_hand_off.h"

// When the music's first frame was heard, on the performance counter; nothing yet.
using TMusicStart = std::function<std::optional<int64_t>()>;

class Tautomagic2 final : public TThread {
 public:
  // Created running. Lead: counter ticks from a frame's deadline to the middle of its time on the
  // screen.
  Tautomagic2(TMusicStart MusicStart, int64_t Lead);
  ~Tautomagic2() override;
  // Runs on the main thread: the form draws and presents one frame.
  void SignalFrame();
  // While SignalFrame runs: when that frame was due, and when the next one is.
  TFrameDeadlines Deadlines() const { return Deadlines_; }

 protected:
  void Execute() override;

 private:
  // Written by the clock's thread before it hands the frame over, read while the main thread draws
  // it: the hand-off orders the two.
  TFrameDeadlines Deadlines_;
  TMusicStart MusicStart_;
  int64_t Lead_;
};

extern std::unique_ptr<Tautomagic2> FrameClock;
