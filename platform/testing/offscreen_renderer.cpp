// SPDX-License-Identifier: MIT
#include "platform/testing/offscreen_renderer.h"

#include <SDL.h>

#include "platform/sdl_frame_format.h"

// Renders through SDL's offscreen video driver, so that a frame drawn by TGpuScreen can be read
// back as pixels. RenderOffscreen sets up the renderer, has the frame presented on it and reads
// the result into Pixels. A failed set-up does not throw: the renderer stays null and the reason
// is kept in Error_, so the renderer has to be checked before anything is drawn or read.
TOffscreenRenderer::TOffscreenRenderer(TSize Output) : Output_(Output) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  VideoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!VideoUp_) {
    Error_ = std::string("no offscreen video: ") + SDL_GetError();
    return;
  }
  Window_ = SDL_CreateWindow("offscreen", 0, 0, Output.Width, Output.Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (Window_) Renderer_ = SDL_CreateRenderer(Window_, -1, SDL_RENDERER_ACCELERATED);
  if (!Renderer_) Error_ = std::string("no OpenGL renderer: ") + SDL_GetError();
}

// Taken down in reverse order, each part only if it was made: the renderer before its window, and
// both before the video subsystem. Resetting the hint keeps a later video start from being bound
// to the offscreen driver.
TOffscreenRenderer::~TOffscreenRenderer() {
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  if (Window_) SDL_DestroyWindow(Window_);
  if (VideoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void TOffscreenRenderer::Show(uint32_t Color) const {
  SDL_SetRenderDrawColor(Renderer_, (Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF, 255);
  SDL_RenderClear(Renderer_);
  SDL_RenderPresent(Renderer_);
}

// The offscreen driver draws into a single buffer: what was presented can still be read.
bool TOffscreenRenderer::Read(std::vector<uint32_t>& Pixels) const {
  // One 4-byte value a pixel with no padding between rows: 640 x 480 takes 307200 values at a
  // pitch of 2560 bytes.
  Pixels.assign(static_cast<size_t>(Output_.Width) * static_cast<size_t>(Output_.Height), 0);
  return SDL_RenderReadPixels(Renderer_, nullptr, FramePixelFormat, Pixels.data(), Output_.Width * 4) == 0;
}

std::string TOffscreenRenderer::Driver() const {
  using TGetString = const unsigned char* (*)(unsigned int);
  const auto GetString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* Name = GetString ? GetString(0x1F01) : nullptr;  // GL_RENDERER
  return Name ? std::string(reinterpret_cast<const char*>(Name)) : std::string();
}

bool RenderOffscreen(const TSurfaceView& Frame, TSize Mode, TSize Output, std::vector<uint32_t>& Pixels,
                     std::string& Error) {
  const TOffscreenRenderer Offscreen(Output);
  if (!Offscreen.Renderer()) {
    Error = Offscreen.Error();
    return false;
  }
  // Declared after Offscreen, so it is destroyed first, while the renderer it was given still
  // exists.
  TGpuScreen Screen(Offscreen.Renderer());
  const bool Rendered = Screen.Present(Frame, Mode) && Offscreen.Read(Pixels);
  if (!Rendered) Error = SDL_GetError();
  return Rendered;
}
