// SPDX-License-Identifier: MIT
// The scaled full screen drawn by a renderer instead of the CPU: the frame goes up as a streaming
// texture (800 x 600, 1.9 MB a frame) and the renderer draws it where FitPicture puts it, by the
// same rule: nearest pixels at a whole-number scale; otherwise into a texture the next whole number
// larger with nearest pixels, and that bilinearly down into the destination (both draws on the
// GPU). The rest of the output is black.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/picture_fit.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct TSurfaceView;

// Whether Renderer draws on a GPU: not SDL's software renderer, and not an OpenGL whose driver
// rasterizes on the CPU (Mesa's llvmpipe, softpipe), where our own scaler costs less.
bool IsHardwareRenderer(SDL_Renderer* Renderer);

class TGpuScreen {
 public:
  explicit TGpuScreen(SDL_Renderer* Renderer) : Renderer_(Renderer) {}
  ~TGpuScreen();
  TGpuScreen(const TGpuScreen&) = delete;
  TGpuScreen& operator=(const TGpuScreen&) = delete;

  // Shows Frame (a whole Mode-sized frame) on the renderer's output; false when the renderer
  // failed, and nothing was shown.
  bool Present(const TSurfaceView& Frame, TSize Mode);

 private:
  bool Prepare(TSize Mode, TSize Output);

  SDL_Renderer* Renderer_;
  SDL_Texture* Frame_ = nullptr;
  SDL_Texture* Prescaled_ = nullptr;  // a sharp fit's whole-number step
  TSize Mode_{}, Output_{};
  TPictureFit Fit_;
};

// A window of SDL's offscreen video driver with an OpenGL renderer (where the machine has one): the
// route without a display, for checks and measurements. SDL's video must not be running yet; it is
// shut down again with the window.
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
