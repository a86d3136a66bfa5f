// SPDX-License-Identifier: MIT
// The GPU route without a display, for its check and its benchmark (a library of its own, which the
// program does not link): a window of SDL's offscreen video driver with an OpenGL renderer (where
// the machine has one). SDL's video must not be running yet; it is shut down again with the
// window, and the driver's choice with it.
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
  // The whole output cleared to Color (00RRGGBB) and presented; what it shows, as 00RRGGBB rows
  // (false where it cannot be read); the OpenGL driver's name (empty where unknown).
  void Show(uint32_t Color) const;
  bool Read(std::vector<uint32_t>& Pixels) const;
  std::string Driver() const;

 private:
  TSize Output_;
  bool VideoUp_ = false;
  SDL_Window* Window_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
  std::string Error_;
};

// What such a renderer shows of Frame on an Output-sized screen, through TGpuScreen, as 00RRGGBB
// rows. False, with the reason, where it cannot be had.
bool RenderOffscreen(const TSurfaceView& Frame, TSize Mode, TSize Output, std::vector<uint32_t>& Pixels,
                     std::string& Error);
