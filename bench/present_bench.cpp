// SPDX-License-Identifier: MIT
// The full-screen presentation where a compositor gives the window the whole output (sway, KWin,
// SDL's Wayland backend): one frame scaled onto the output's surface, smooth at 1920 x 1080 and
// 3840 x 2160, in 2 x 2 blocks at 1600 x 1200; x_floor against clearing one frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/bench_canvas.h"
#include "platform/sdl_scaled_screen.h"

namespace {

void BM_ScaledPresentation(benchmark::State& State) {
  TBenchCanvas Canvas;
  const auto Width = static_cast<int>(State.range(0)), Height = static_cast<int>(State.range(1));
  SDL_Surface* Output = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGB888);
  if (!Output) {
    State.SkipWithError(SDL_GetError());
    return;
  }
  TScaledScreen Screen;
  const TSurfaceView Frame = Canvas.Surface.View();
  for (auto _ : State) {
    benchmark::DoNotOptimize(
        Screen.BltFast(*Output, TSize{ViewWidth, ViewHeight}, 0, 0, Frame, TRect{0, 0, ViewWidth, ViewHeight}));
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(Output);
  ReportFloorRatio(State);
}
BENCHMARK(BM_ScaledPresentation)->Args({1920, 1080})->Args({1600, 1200})->Args({3840, 2160});

}  // namespace
