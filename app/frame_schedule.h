// SPDX-License-Identifier: MIT
// The frame clock's schedule: R = FramesPerSecond deadlines a second on an absolute time line read
// from a counter. Frame k is due once the counter passes Base0 + (k div R) * F + ((k mod R) * F) div R
// for a counter of F ticks a second; drawing time never moves later deadlines, and frames that are
// overdue are signalled one after another (each after one sleep), never skipped.
// RunFrameClock is written against a clock with Frequency(), Counter() and Sleep() (one
// millisecond), so that a fake counter can drive it; Signal is given the deadlines of the frame it
// signals and of the one after it. Base0 is the clock's Start(): the counter at once, or the moment
// the picture must start at to go with the music; at each second's end the clock's Rebase(Base)
// may move the next second's base by what the music's own clock has drifted from the counter (a
// step smaller than a frame), so that deadlines stay a table's offsets from a base and no frame is
// ever skipped.
#pragma once

#include <cstdint>

#include "frame/frame_timing.h"

// Counter readings on the schedule: when a frame was due, and when its successor is.
struct TFrameDeadlines {
  int64_t This = 0;
  int64_t Next = 0;
};

template <class TClock, class TSignal, class TTerminated>
void RunFrameClock(TClock& Clock, TSignal Signal, TTerminated Terminated) {
  const int64_t Frequency = Clock.Frequency();
  int64_t Offsets[FramesPerSecond];
  for (int64_t I = 0; I < FramesPerSecond; ++I) Offsets[I] = I * Frequency / FramesPerSecond;
  int64_t Base = Clock.Start();
  int I = 0;
  for (;;) {
    const int64_t Deadline = Base + Offsets[I];
    // The sleep comes first: even an overdue frame waits one sleep. Equal to the deadline is not past it.
    int64_t Reading;
    do {
      Clock.Sleep();
      Reading = Clock.Counter();
    } while (Reading <= Deadline);
    // The last frame of a second is told the next second's base, as the clock moves it.
    const bool Last = I + 1 == FramesPerSecond;
    const int64_t NextBase = Last ? Clock.Rebase(Base + Frequency) : Base;
    Signal(TFrameDeadlines{Deadline, Last ? NextBase : Base + Offsets[I + 1]});
    if (++I == FramesPerSecond) {
      I = 0;
      Base = NextBase;
    }
    if (Terminated()) return;
  }
}
