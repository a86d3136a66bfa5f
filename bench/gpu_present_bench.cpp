// SPDX-License-Identifier: MIT
// The scaled full screen drawn by a renderer (TGpuScreen): the frame uploaded as a texture and drawn
// into the fitted rectangle, then waited for (glFinish), on SDL's offscreen video driver with
// OpenGL. On these machines that OpenGL is Mesa's llvmpipe, which rasterizes on the CPU with
// threads of its own: the CPU column counts the whole process (every llvmpipe thread), the real
// time what a frame waits. On a GPU the CPU's part is the upload alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/bench_canvas.h"
#include "platform/sdl_gpu_screen.h"
#include "platform/testing/offscreen_renderer.h"

namespace {

void BM_GpuPresentation(benchmark::State& State) {
  const TOffscreenRenderer Offscreen(TSize{static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1))});
  using TFinish = void (*)();
  const auto Finish = reinterpret_cast<TFinish>(SDL_GL_GetProcAddress("glFinish"));
  if (!Offscreen.Renderer() || !Finish) {
    State.SkipWithError(Offscreen.Renderer() ? "no glFinish" : Offscreen.Error().c_str());
    return;
  }
  TBenchCanvas Canvas;
  const TSurfaceView Frame = Canvas.Surface.View();
  TGpuScreen Screen(Offscreen.Renderer());
  for (auto _ : State) {
    if (!Screen.Present(Frame, TSize{Frame.Width, Frame.Height})) {
      State.SkipWithError(SDL_GetError());
      break;
    }
    Finish();
  }
  State.SetLabel(IsHardwareRenderer(Offscreen.Renderer()) ? "hardware" : "CPU OpenGL (not used by the program)");
}
BENCHMARK(BM_GpuPresentation)->Args({1920, 1080})->Args({3840, 2160})->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
