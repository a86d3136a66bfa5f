// SPDX-License-Identifier: MIT
// The window system's word on the frames handed to it, where it gives one: on Wayland the
// compositor's frame callbacks (linux/), asked for with each hand-over and collected without
// waiting, into a TRefreshBook; elsewhere nothing (Make answers null).
#pragma once

#include <memory>

#include "platform/refresh_book.h"

struct SDL_Window;

class TFrameCallbacks {
 public:
  virtual ~TFrameCallbacks() = default;
  // Just before a frame is handed over: its callback is asked for with it. Again: the frame shown
  // before, handed over again.
  virtual void BeforeHandOver(bool Again = false) = 0;
  // The callbacks that have come back since the last call, into Book; never waits.
  virtual void Collect(TRefreshBook& Book) = 0;
  // The performance counter's reading at the compositor's time of a callback (its milliseconds).
  virtual int64_t CounterAt(uint32_t Milliseconds) const = 0;
};

// For Window's surface, once SDL has made it for its renderer; null where there are none.
std::unique_ptr<TFrameCallbacks> MakeFrameCallbacks(SDL_Window* Window);
