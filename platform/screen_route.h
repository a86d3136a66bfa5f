// SPDX-License-Identifier: MIT
// A way of presenting the program's frames on a window, behind the screen (sdl_display.h): what the
// route is asked to draw, when to hand each copy over, and what it learnt of the refreshes. The
// window's own surface is one (surface_route.h), its renderer the other (renderer_route.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/refresh_book.h"
#include "platform/refresh_grid.h"
#include "raster/display_surface.h"

class TScreenRoute {
 public:
  virtual ~TScreenRoute() = default;
  virtual void FillColor(uint32_t Color) = 0;
  // BltFast onto a Mode-sized screen: Source's rectangle R at (X, Y).
  virtual void BltFast(TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) = 0;
  // Whether a Mode-sized screen is shown scaled (then every copy goes to BltFast whole, at the
  // mode's coordinates); otherwise copies land at window coordinates on Client(Picture), the route's
  // own size for a window made for a Picture-sized form (0 x 0: nothing to draw on).
  virtual bool Scales(TSize Mode) const = 0;
  virtual TSize Client(TSize Picture) const = 0;
  // The next BltFast is shown no earlier than the performance counter's Counter: drawn at once,
  // and handed over by ShowDue once the counter has come there (the next whole copy replaces one
  // still waiting for the same moment).
  virtual void ShowNextAt(int64_t Counter) = 0;
  // When the earliest copy still waiting is to be shown; nothing when none waits.
  virtual std::optional<int64_t> NextShow() const = 0;
  // Hands over every waiting copy whose moment has come by Now, in order.
  virtual void ShowDue(int64_t Now) = 0;
  // What the window system said of the frames shown so far (frame_callbacks.h).
  virtual TRefreshCounts Counts() const = 0;
  // Its refreshes on the performance counter, where it says when they are.
  virtual TRefreshGrid Grid() const = 0;
};
