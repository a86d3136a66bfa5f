// SPDX-License-Identifier: MIT
// The scaled full screen drawn by a renderer (TGpuScreen): the frame uploaded as a texture and drawn
// into the fitted rectangle, then waited for (glFinish), on SDL's offscreen video driver with
// OpenGL. On these machines that OpenGL is Mesa's llvmpipe, which rasterizes on the CPU with
// threads of its own: the CPU column counts the whole process (every llvmpipe thread), the real
// time what a frame waits. On a GPU the CPU's part is the upload alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_canvas.h"
#include "platform/sdl_gpu_screen.h"

namespace {

void BM_GpuPresentation(benchmark::State& State) {
  const int Width = static_cast<int>(State.range(0)), Height = static_cast<int>(State.range(1));
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    State.SkipWithError((std::string("no offscreen video: ") + SDL_GetError()).c_str());
    return;
  }
  SDL_Window* Window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* Renderer = Window ? SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  using TFinish = void (*)();
  const auto Finish = reinterpret_cast<TFinish>(SDL_GL_GetProcAddress("glFinish"));
  if (!Renderer || !Finish) {
    State.SkipWithError((std::string("no OpenGL renderer: ") + SDL_GetError()).c_str());
  } else {
    TBenchCanvas Canvas;
    const TSurfaceView Frame = Canvas.Surface.View();
    {
      TGpuScreen Screen(Renderer);
      for (auto _ : State) {
        if (!Screen.Present(Frame, TSize{Frame.Width, Frame.Height})) {
          State.SkipWithError(SDL_GetError());
          break;
        }
        Finish();
      }
    }
    State.SetLabel(IsHardwareRenderer(Renderer) ? "hardware" : "CPU OpenGL (not used by the program)");
  }
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (Window) SDL_DestroyWindow(Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_GpuPresentation)->Args({1920, 1080})->Args({3840, 2160})->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
