// SPDX-License-Identifier: MIT
#include "platform/sdl_timer.h"

#include <SDL.h>

#include "platform/sdl_messages.h"

namespace {

// Turns SDL's timer callbacks into Timer messages; returning Interval keeps the timer repeating,
// while returning 0 would stop it.
uint32_t Tick(uint32_t Interval, void*) {
  PostMessage(TMessageKind::Timer);
  return Interval;
}

}  // namespace

TTimer::TTimer(uint32_t IntervalMs) : Id_(SDL_AddTimer(IntervalMs, &Tick, nullptr)) {}

TTimer::~TTimer() { Disable(); }

void TTimer::Disable() {
  if (Id_ != 0) SDL_RemoveTimer(Id_);
  Id_ = 0;
}
