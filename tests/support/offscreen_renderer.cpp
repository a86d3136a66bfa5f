// SPDX-License-Identifier: MIT
#include "tests/support/offscreen_renderer.h"

#include <SDL.h>

// Each step runs only if the one before it succeeded: driver hint, SDL video, window, renderer. A
// failure leaves the later pointers null and puts the reason in Error_, so a caller must check
// Renderer() before drawing.
TOffscreenRenderer::TOffscreenRenderer(TSize Output) {
  // SDL picks its video driver while the subsystem starts, so the hint has to come first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  VideoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!VideoUp_) {
    Error_ = std::string("no offscreen video: ") + SDL_GetError();
    return;
  }
  Window_ = SDL_CreateWindow("offscreen", 0, 0, Output.Width, Output.Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (Window_) Renderer_ = SDL_CreateRenderer(Window_, -1, SDL_RENDERER_ACCELERATED);
  // One check covers both failures: without a window no renderer is tried, and SDL_GetError()
  // still gives the window's reason.
  if (!Renderer_) Error_ = std::string("no OpenGL renderer: ") + SDL_GetError();
}

TOffscreenRenderer::~TOffscreenRenderer() {
  // Undone in reverse order: the renderer draws into the window, and both need SDL's video
  // running.
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  if (Window_) SDL_DestroyWindow(Window_);
  if (VideoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

bool RenderOffscreen(const TSurfaceView& Frame, TSize Mode, TSize Output, std::vector<uint32_t>& Pixels,
                     std::string& Error) {
  const TOffscreenRenderer Offscreen(Output);
  if (!Offscreen.Renderer()) {
    Error = Offscreen.Error();
    return false;
  }
  Pixels.assign(static_cast<size_t>(Output.Width) * static_cast<size_t>(Output.Height), 0);
  // Declared after Offscreen and so destroyed before it, while the renderer still exists.
  TGpuScreen Screen(Offscreen.Renderer());
  // The offscreen driver draws into a single buffer: what was presented can still be read.
  const bool Rendered =
      Screen.Present(Frame, Mode) &&
      SDL_RenderReadPixels(Offscreen.Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, Pixels.data(), Output.Width * 4) == 0;
  if (!Rendered) Error = SDL_GetError();
  return Rendered;
}
