// SPDX-License-Identifier: MIT
// The scaled full screen drawn by a renderer instead of the CPU: the frame goes up as a streaming
// texture (800 x 600, 1.9 MB a frame) and the renderer draws it where FitPicture puts it, by the
// same rule: nearest pixels at a whole-number scale; otherwise into a texture the next whole number
// larger with nearest pixels, and that bilinearly down into the destination (both draws on the
// GPU). The rest of the output is black.
#pragma once

#include <cstdint>

#include "frame/picture_fit.h"
#include "platform/frame_callbacks.h"

struct SDL_Renderer;
struct SDL_Texture;
struct TSurfaceView;

// Whether Renderer draws on a GPU: not SDL's software renderer, and not an OpenGL whose driver
// rasterizes on the CPU (Mesa's llvmpipe, softpipe), where our own scaler costs less. Asked of
// SDL's renderer info and of the OpenGL context SDL made current for it, without drawing; where
// that context is not current (another thread), the answer is no.
bool IsHardwareRenderer(SDL_Renderer* Renderer);

// Presents what Renderer has drawn once the performance counter reaches ShowAt (at once for a time
// gone by): the drawing is handed to the renderer first, so that what is left at that moment is
// the hand-over to the window system; with the window system's callback asked for, where there is
// one (Callbacks may be null).
void PresentAt(SDL_Renderer* Renderer, int64_t ShowAt, TFrameCallbacks* Callbacks, bool Again = false);

class TGpuScreen {
 public:
  explicit TGpuScreen(SDL_Renderer* Renderer) : Renderer_(Renderer) {}
  ~TGpuScreen();
  TGpuScreen(const TGpuScreen&) = delete;
  TGpuScreen& operator=(const TGpuScreen&) = delete;

  // Shows Frame (a whole Mode-sized frame) on the renderer's output, no earlier than the
  // performance counter's ShowAt (PresentAt); false when the renderer failed, and nothing was shown.
  bool Present(const TSurfaceView& Frame, TSize Mode, int64_t ShowAt = 0, TFrameCallbacks* Callbacks = nullptr);

 private:
  bool Prepare(TSize Mode, TSize Output);

  SDL_Renderer* Renderer_;
  SDL_Texture* Frame_ = nullptr;
  SDL_Texture* Prescaled_ = nullptr;  // a sharp fit's whole-number step
  TSize Mode_{}, Output_{};
  TPictureFit Fit_;
};
