// SPDX-License-Identifier: MIT
// automagic2: the frame clock. A thread that waits for each deadline of the sixty-a-second schedule
// (frame_schedule.h) on the performance counter and has the main thread draw and present one frame
// (SignalFrame), blocking until that is done, so frames never overlap. Terminate takes effect after
// the next frame has been signalled; WaitFor serves that frame.
#pragma once

#include <memory>

#include "platform/thread_hand_off.h"

class Tautomagic2 final : public TThread {
 public:
  Tautomagic2();  // created running
  ~Tautomagic2() override;
  // Runs on the main thread: the form draws and presents one frame.
  void SignalFrame();

 protected:
  void Execute() override;
};

extern std::unique_ptr<Tautomagic2> FrameClock;
