// SPDX-License-Identifier: MIT
#include "platform/sdl_gpu_screen.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "platform/sdl_clock.h"
#include "platform/sdl_frame_format.h"
#include "raster/display_surface.h"

namespace {

using TGetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int GlRenderer = 0x1F01;  // GL_RENDERER

// The OpenGL driver's name; empty where there is none. SDL makes a renderer's context current as
// it creates it, on its thread.
std::string_view OpenGlDriver() {
  // The context is looked up per thread, so a call from a thread other than the one that created
  // the renderer ends here with an empty name.
  if (!SDL_GL_GetCurrentContext()) return {};
  // Looked up through SDL at run time; a function that is not found, or a null answer from it,
  // gives the empty name too.
  const auto GetString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* Name = GetString ? GetString(GlRenderer) : nullptr;
  return Name ? std::string_view(reinterpret_cast<const char*>(Name)) : std::string_view();
}

}  // namespace

// SDL's own flags and name settle every renderer but the OpenGL ones; for those the driver's name
// has to be searched as well, since SDL calls them accelerated even when the driver rasterizes on
// the CPU.
bool IsHardwareRenderer(SDL_Renderer* Renderer) {
  SDL_RendererInfo Info{};
  if (!Renderer || SDL_GetRendererInfo(Renderer, &Info) != 0 || (Info.flags & SDL_RENDERER_ACCELERATED) == 0 ||
      std::strcmp(Info.name, "software") == 0)
    return false;
  if (std::string_view(Info.name).find("opengl") == std::string_view::npos) return true;
  const std::string_view Driver = OpenGlDriver();
  for (const std::string_view Cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (Driver.find(Cpu) != std::string_view::npos) return false;
  // A driver that gives no name cannot be told from a CPU rasterizer, so it counts as one.
  return !Driver.empty();
}

// The textures belong to this object, the renderer does not. SDL frees a renderer's textures along
// with it, so this object has to go before its renderer.
TGpuScreen::~TGpuScreen() {
  if (Prescaled_) SDL_DestroyTexture(Prescaled_);
  if (Frame_) SDL_DestroyTexture(Frame_);
}

bool TGpuScreen::Prepare(TSize Mode, TSize Output) {
  if (Frame_ && Mode == Mode_ && Output == Output_) return true;
  if (Prescaled_) SDL_DestroyTexture(Prescaled_);
  if (Frame_) SDL_DestroyTexture(Frame_);
  // Present takes a non-null Prescaled_ as the sign for drawing in two steps, and the nearest fit
  // returns below without setting it.
  Prescaled_ = nullptr;
  Mode_ = Mode;
  Output_ = Output;
  Fit_ = FitPicture(Mode, Output);
  Frame_ = SDL_CreateTexture(Renderer_, FramePixelFormat, SDL_TEXTUREACCESS_STREAMING, Mode.Width, Mode.Height);
  if (!Frame_ || SDL_SetTextureScaleMode(Frame_, SDL_ScaleModeNearest) != 0) return false;
  if (Fit_.Filter == TScaleFilter::Nearest) return true;
  // Drawn into by the renderer, hence a target texture: with a Prescale of 2, an 800 x 600 mode
  // gets 1600 x 1200.
  Prescaled_ = SDL_CreateTexture(Renderer_, FramePixelFormat, SDL_TEXTUREACCESS_TARGET, Mode.Width * Fit_.Prescale,
                                 Mode.Height * Fit_.Prescale);
  return Prescaled_ && SDL_SetTextureScaleMode(Prescaled_, SDL_ScaleModeLinear) == 0;
}

void PresentAt(SDL_Renderer* Renderer, int64_t ShowAt, TFrameCallbacks* Callbacks, bool Again) {
  SDL_RenderFlush(Renderer);
  SleepUntilCounter(ShowAt);
  if (Callbacks) Callbacks->BeforeHandOver(Again);
  SDL_RenderPresent(Renderer);
}

bool TGpuScreen::Present(const TSurfaceView& Frame, TSize Mode, int64_t ShowAt, TFrameCallbacks* Callbacks) {
  int Width = 0, Height = 0;
  if (SDL_GetRendererOutputSize(Renderer_, &Width, &Height) != 0 || !Prepare(Mode, TSize{Width, Height})) return false;
  const TRect& D = Fit_.Destination;
  // The fit gives edges, SDL wants a size: Left 240 and Right 1680 make a width of 1440.
  const SDL_Rect Destination{D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top};
  bool Drawn = SDL_UpdateTexture(Frame_, nullptr, Frame.Pixels, Frame.PitchBytes) == 0;
  SDL_Texture* Shown = Frame_;
  if (Drawn && Prescaled_) {
    Drawn = SDL_SetRenderTarget(Renderer_, Prescaled_) == 0 && SDL_RenderCopy(Renderer_, Frame_, nullptr, nullptr) == 0;
    // The window's output is made the target again even when the draw before failed; with Drawn
    // tested first, the call would be skipped and later draws would land in the texture.
    Drawn = SDL_SetRenderTarget(Renderer_, nullptr) == 0 && Drawn;
    Shown = Prescaled_;
  }
  // Cleared for each frame, because SDL does not promise what the back buffer holds after a
  // present.
  Drawn = Drawn && SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(Renderer_) == 0 &&
          SDL_RenderCopy(Renderer_, Shown, nullptr, &Destination) == 0;
  if (Drawn) PresentAt(Renderer_, ShowAt, Callbacks);
  return Drawn;
}
