#include "platform/sdl_clock.h"

#include <SDL.h>

int64_t PerformanceFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

int64_t PerformanceCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

void SleepMilliseconds(uint32_t Milliseconds) { SDL_Delay(Milliseconds); }
