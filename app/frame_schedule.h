// SPDX-License-Identifier: MIT
// The frame clock's schedule: R = FramesPerSecond deadlines a second on an absolute time line read
// from a counter. Frame k is due once the counter passes Base0 + (k div R) * F + ((k mod R) * F) div R
// for a counter of F ticks a second; drawing time never moves later deadlines, and frames that are
// overdue are signalled one after another (each after one sleep), never skipped.
// RunFrameClock is written against a clock with Frequency(), Counter() and Sleep() (one
// millisecond), so that a fake counter can drive it.
#pragma once

#include <cstdint>

#include "frame/frame_timing.h"

template <class TClock, class TSignal, class TTerminated>
void RunFrameClock(TClock& Clock, TSignal Signal, TTerminated Terminated) {
  const int64_t Frequency = Clock.Frequency();
  int64_t Offsets[FramesPerSecond];
  for (int64_t I = 0; I < FramesPerSecond; ++I) Offsets[I] = I * Frequency / FramesPerSecond;
  int64_t Base = Clock.Counter();
  int I = 0;
  for (;;) {
    const int64_t Deadline = Base + Offsets[I];
    // The sleep comes first: even an overdue frame waits one sleep. Equal to the deadline is not past it.
    int64_t Reading;
    do {
      Clock.Sleep();
      Reading = Clock.Counter();
    } while (Reading <= Deadline);
    Signal();
    if (++I == FramesPerSecond) {
      I = 0;
      Base += Frequency;
    }
    if (Terminated()) return;
  }
}
