#include "platform/sdl_clock.h"

#include <SDL.h>

#include "platform/termination_signals.h"

int64_t PerformanceFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

int64_t PerformanceCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

void SleepMilliseconds(uint32_t Milliseconds) {
  // In slices, so that a long pause does not hold up the end a signal asked for.
  constexpr uint32_t Slice = 20;
  while (Milliseconds > 0 && !TerminationRequested()) {
    const uint32_t Now = Milliseconds < Slice ? Milliseconds : Slice;
    SDL_Delay(Now);
    Milliseconds -= Now;
  }
}
