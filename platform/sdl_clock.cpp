// SPDX-License-Identifier: MIT
#include "platform/sdl_clock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/termination_signals.h"

int64_t PerformanceFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

int64_t PerformanceCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

void SleepMilliseconds(uint32_t Milliseconds) {
  // A long pause goes in slices, so that it does not hold up the end a signal asked for; a short
  // one (the frame clock's) always sleeps, so that a pending end never turns it into a busy loop.
  constexpr uint32_t Slice = 20;
  for (;;) {
    const uint32_t Now = Milliseconds < Slice ? Milliseconds : Slice;
    SDL_Delay(Now);
    Milliseconds -= Now;
    if (Milliseconds == 0 || TerminationRequested()) return;
  }
}

void SleepUntilCounter(int64_t Counter) {
  const int64_t Left = Counter - PerformanceCounter();
  if (Left <= 0) return;
  const int64_t Frequency = PerformanceFrequency();
  std::this_thread::sleep_for(
      std::chrono::nanoseconds(Left / Frequency * 1'000'000'000 + Left % Frequency * 1'000'000'000 / Frequency));
}
