// SPDX-License-Identifier: MIT
// What the answer to "Fullscreen?" decides. Cancel (or closing the box) ends the program with exit
// code 0; Yes runs full screen; anything else, a box that could not be shown included, runs windowed.
#pragma once

#include "platform/sdl_window.h"

enum class TStartChoice { FullScreen, Windowed, Quit };

constexpr TStartChoice StartChoiceFor(TModalResult Answer) {
  if (Answer == mrCancel) return TStartChoice::Quit;
  if (Answer == mrYes) return TStartChoice::FullScreen;
  return TStartChoice::Windowed;
}
