// SPDX-License-Identifier: MIT
#include "platform/sdl_gpu_screen.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "raster/display_surface.h"

namespace {

using TGetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int GlRenderer = 0x1F01;  // GL_RENDERER

// The OpenGL driver's name; empty where there is none. A clear to black (what the screen shows
// around the picture anyway) makes the renderer's context the current one.
std::string_view OpenGlDriver(SDL_Renderer* Renderer) {
  // SDL may only queue the clear; the flush makes it run, and with it the switch to the renderer's
  // context.
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderFlush(Renderer);
  if (!SDL_GL_GetCurrentContext()) return {};
  // Looked up at run time, so the program needs no link to an OpenGL library.
  const auto GetString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* Name = GetString ? GetString(GlRenderer) : nullptr;
  // The view points at the driver's own string and owns nothing; the caller searches it at once
  // and does not keep it.
  return Name ? std::string_view(reinterpret_cast<const char*>(Name)) : std::string_view();
}

}  // namespace

bool IsHardwareRenderer(SDL_Renderer* Renderer) {
  SDL_RendererInfo Info{};
  // A null renderer is an ordinary case: SDL_GetRenderer returns null for a window that has none.
  if (!Renderer || SDL_GetRendererInfo(Renderer, &Info) != 0 || (Info.flags & SDL_RENDERER_ACCELERATED) == 0 ||
      std::strcmp(Info.name, "software") == 0)
    return false;
  // The search also matches names such as "opengles2". Other accelerated backends are accepted
  // without a look at their driver.
  if (std::string_view(Info.name).find("opengl") == std::string_view::npos) return true;
  const std::string_view Driver = OpenGlDriver(Renderer);
  for (const std::string_view Cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (Driver.find(Cpu) != std::string_view::npos) return false;
  // An OpenGL renderer whose driver cannot be named counts as not hardware, which leaves the frame
  // to the software scaler.
  return !Driver.empty();
}

TGpuScreen::~TGpuScreen() {
  // The textures belong to this object, the renderer does not. They have to go first, since
  // destroying a renderer frees its textures too.
  if (Prescaled_) SDL_DestroyTexture(Prescaled_);
  if (Frame_) SDL_DestroyTexture(Frame_);
}

bool TGpuScreen::Prepare(TSize Mode, TSize Output) {
  // The textures are kept from frame to frame and rebuilt only when the mode or the output size
  // changes.
  if (Frame_ && Mode == Mode_ && Output == Output_) return true;
  if (Prescaled_) SDL_DestroyTexture(Prescaled_);
  if (Frame_) SDL_DestroyTexture(Frame_);
  // Must be null again: the nearest-pixel return below creates no second texture, and Present
  // picks its route by this pointer.
  Prescaled_ = nullptr;
  Mode_ = Mode;
  Output_ = Output;
  Fit_ = FitPicture(Mode, Output);
  Frame_ = SDL_CreateTexture(Renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, Mode.Width, Mode.Height);
  if (!Frame_ || SDL_SetTextureScaleMode(Frame_, SDL_ScaleModeNearest) != 0) return false;
  if (Fit_.Filter == TScaleFilter::Nearest) return true;
  // With a Prescale of 2, an 800 x 600 mode gets a 1600 x 1200 texture. SDL filters by the scale
  // mode of the texture being read, so drawing Frame_ into it stays sharp and only the draw from
  // it is linear.
  Prescaled_ = SDL_CreateTexture(Renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 Mode.Width * Fit_.Prescale, Mode.Height * Fit_.Prescale);
  return Prescaled_ && SDL_SetTextureScaleMode(Prescaled_, SDL_ScaleModeLinear) == 0;
}

bool TGpuScreen::Present(const TSurfaceView& Frame, TSize Mode) {
  int Width = 0, Height = 0;
  // The output size is read for every frame, so a resize reaches Prepare with the next one.
  if (SDL_GetRendererOutputSize(Renderer_, &Width, &Height) != 0 || !Prepare(Mode, TSize{Width, Height})) return false;
  const TRect& D = Fit_.Destination;
  const SDL_Rect Destination{D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top};
  bool Drawn = SDL_UpdateTexture(Frame_, nullptr, Frame.Pixels, Frame.PitchBytes) == 0;
  SDL_Texture* Shown = Frame_;
  if (Drawn && Prescaled_) {
    Drawn = SDL_SetRenderTarget(Renderer_, Prescaled_) == 0 && SDL_RenderCopy(Renderer_, Frame_, nullptr, nullptr) == 0;
    // The reset stands before "&& Drawn" so that it runs even after a failed copy; otherwise the
    // renderer would go on drawing into the texture.
    Drawn = SDL_SetRenderTarget(Renderer_, nullptr) == 0 && Drawn;
    Shown = Prescaled_;
  }
  // The whole output is cleared each time because SDL does not promise that the last frame's
  // pixels survive a present.
  Drawn = Drawn && SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(Renderer_) == 0 &&
          SDL_RenderCopy(Renderer_, Shown, nullptr, &Destination) == 0;
  if (Drawn) SDL_RenderPresent(Renderer_);
  return Drawn;
}

TOffscreenRenderer::TOffscreenRenderer(TSize Output) {
  // The hint must be set before video starts, as the driver is chosen then.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  VideoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!VideoUp_) {
    Error_ = std::string("no offscreen video: ") + SDL_GetError();
    return;
  }
  Window_ = SDL_CreateWindow("offscreen", 0, 0, Output.Width, Output.Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (Window_) Renderer_ = SDL_CreateRenderer(Window_, -1, SDL_RENDERER_ACCELERATED);
  // Covers a failed window as well: Renderer_ is then still null and SDL_GetError holds the
  // window's reason.
  if (!Renderer_) Error_ = std::string("no OpenGL renderer: ") + SDL_GetError();
}

TOffscreenRenderer::~TOffscreenRenderer() {
  // Teardown runs in reverse order of creation, and each step is skipped if its part was never
  // made. SDL counts subsystem starts, so only a successful one may be matched by a quit.
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  if (Window_) SDL_DestroyWindow(Window_);
  if (VideoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderOffscreen(const TSurfaceView& Frame, TSize Mode, TSize Output, std::vector<uint32_t>& Pixels,
                     std::string& Error) {
  const TOffscreenRenderer Offscreen(Output);
  if (!Offscreen.Renderer()) {
    Error = Offscreen.Error();
    return false;
  }
  // Widened before multiplying so that the product cannot overflow int32_t. The buffer must have
  // its full size before the read below, which writes Output.Width * 4 bytes for each row.
  Pixels.assign(static_cast<size_t>(Output.Width) * static_cast<size_t>(Output.Height), 0);
  // Declared after Offscreen, so it is destroyed first and its textures go while the renderer
  // still exists.
  TGpuScreen Screen(Offscreen.Renderer());
  // The offscreen driver draws into a single buffer: what was presented can still be read.
  const bool Rendered =
      Screen.Present(Frame, Mode) &&
      SDL_RenderReadPixels(Offscreen.Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, Pixels.data(), Output.Width * 4) == 0;
  if (!Rendered) Error = SDL_GetError();
  return Rendered;
}
