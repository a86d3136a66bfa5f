// SPDX-License-Identifier: MIT
// The route that presents a window through its renderer (TRendererScreen), where the build has
// SDL's renderer at all: Linux, for SDL's Wayland backend. The Windows build has it turned off and
// presents through window surfaces only, so there the route is not compiled and RendererRoute
// answers nullptr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/refresh_book.h"
#include "platform/refresh_grid.h"
#include "raster/display_surface.h"

struct SDL_Renderer;

class TScreenRoute {
 public:
  virtual ~TScreenRoute() = default;
  virtual void FillColor(uint32_t Color) = 0;
  // BltFast onto a Mode-sized screen: Source's rectangle R at (X, Y).
  virtual void BltFast(TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) = 0;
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

std::unique_ptr<TScreenRoute> RendererRoute(SDL_Renderer* Renderer);
