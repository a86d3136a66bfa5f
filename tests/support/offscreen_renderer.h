// SPDX-License-Identifier: MIT
// The GPU route without a display, for its check and its benchmark: a window of SDL's offscreen
// video driver with an OpenGL renderer (where the machine has one). SDL's video must not be
// running yet; it is shut down again with the window, and the driver's choice with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_gpu_screen.h"
#include "raster/display_surface.h"

struct SDL_Window;

class TOffscreenRenderer {
 public:
  explicit TOffscreenRenderer(TSize Output);
  ~TOffscreenRenderer();
  TOffscreenRenderer(const TOffscreenRenderer&) = delete;
  TOffscreenRenderer& operator=(const TOffscreenRenderer&) = delete;

  SDL_Renderer* Renderer() const { return Renderer_; }  // nullptr: none, for the reason in Error()
  const std::string& Error() const { return Error_; }

 private:
  bool VideoUp_ = false;
  SDL_Window* Window_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
  std::string Error_;
};

// What such a renderer shows of Frame on an Output-sized screen, through TGpuScreen, as 00RRGGBB
// rows. False, with the reason, where it cannot be had.
bool RenderOffscreen(const TSurfaceView& Frame, TSize Mode, TSize Output, std::vector<uint32_t>& Pixels,
                     std::string& Error);
