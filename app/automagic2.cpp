// SPDX-License-Identifier: MIT
#include "app/automagic2.h"

#include "app/frame_schedule.h"
#include "app/unit1.h"
#include "platform/sdl_clock.h"

// Runs the frame clock on its own thread: Execute stays in RunFrameClock, which sends SignalFrame
// to the main thread through Synchronize at each deadline.
std::unique_ptr<Tautomagic2> FrameClock;

namespace {

struct TPerformanceClock {
  int64_t Frequency() const { return PerformanceFrequency(); }
  int64_t Counter() const { return PerformanceCounter(); }
  void Sleep() const { SleepMilliseconds(1); }
};

}  // namespace

Tautomagic2::Tautomagic2() { Start(); }

Tautomagic2::~Tautomagic2() {
  // Execute uses this object, so its thread has to finish before destruction goes on.
  Terminate();
  WaitFor();
}

void Tautomagic2::Execute() {
  TPerformanceClock Clock;
  const std::function<void()> Frame = [this] { SignalFrame(); };
  RunFrameClock(
      Clock, [this, &Frame] { Synchronize(Frame); }, [this] { return Terminated(); });
}

void Tautomagic2::SignalFrame() { Form1->WMUser(); }
