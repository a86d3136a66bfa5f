// SPDX-License-Identifier: MIT
// The presentation on a larger output, as the program does it: a full screen that a compositor
// gives the whole output (sway, KWin, SDL's Wayland backend) or the desktop's own resolution, and a
// window on a scaled desktop: one frame scaled onto the output by the fitting rule (sharp bilinear
// at 1920 x 1080, 3840 x 2160 and the windows of 125% and 150%, 1000 x 750 and 1200 x 900; 2 x 2
// blocks at 1600 x 1200, the window of 200%).
// x_output_floor: against writing the output once (a memset of the same surfaces, in the same run),
// the floor of any software scaler; the goal is at most 2. Each iteration writes the next of a ring
// of surfaces that together exceed the caches, as a presented surface does (a compositor reads it
// and the cache moves on): a surface written over and over would stay in a large cache and make
// a floor no real frame meets. SDL's own bilinear stretch, the route before this one, beside it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "bench/bench_canvas.h"
#include "frame/picture_scaler.h"
#include "platform/sdl_frame_format.h"

namespace {

constexpr size_t RingBytes = size_t{256} << 20;

// Output surfaces of Width x Height that together hold RingBytes at least.
struct TOutputRing {
  std::vector<SDL_Surface*> Surfaces;
  size_t Next = 0;
  TOutputRing(int Width, int Height) {
    const size_t Bytes = size_t(Width) * size_t(Height) * 4;
    for (size_t Held = 0; Held < RingBytes; Held += Bytes) {
      SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, FramePixelFormat);
      if (!Surface) break;
      std::memset(Surface->pixels, 0, size_t(Surface->pitch) * size_t(Height));
      Surfaces.push_back(Surface);
    }
  }
  ~TOutputRing() {
    for (SDL_Surface* Surface : Surfaces) SDL_FreeSurface(Surface);
  }
  bool Made() const { return !Surfaces.empty() && Surfaces.size() * Bytes() >= RingBytes; }
  size_t Bytes() const { return size_t(Surfaces[0]->pitch) * size_t(Surfaces[0]->h); }
  SDL_Surface& Take() { return *Surfaces[Next++ % Surfaces.size()]; }
};

// Runs Present on each surface of the ring in turn, and reports the time per iteration as a
// multiple of one memset of a surface of the ring.
void RunOnRing(benchmark::State& State, const std::function<void(SDL_Surface&)>& Present) {
  TOutputRing Ring(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
  if (!Ring.Made()) {
    State.SkipWithError("cannot make the output surfaces");
    return;
  }
  for (auto _ : State) {
    Present(Ring.Take());
    benchmark::ClobberMemory();
  }
  const double Floor = BestSeconds(
                           [&] {
                             for (size_t I = 0; I < Ring.Surfaces.size(); ++I)
                               std::memset(Ring.Take().pixels, 0x55, Ring.Bytes());
                           },
                           5) /
                       static_cast<double>(Ring.Surfaces.size());
  State.counters["x_output_floor"] =
      benchmark::Counter(Floor, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: the output's width and height, and the rows' vector way (16 or 8 pixels at a time, 0
// one by one; a way this processor lacks is skipped).
void BM_ScaledPresentation(benchmark::State& State) {
  const auto Lanes = static_cast<int32_t>(State.range(2));
  const TRowKernels* Kernels = RowKernelsFor(Lanes);
  if (Lanes != 0 && Kernels == nullptr) {
    State.SkipWithError("not on this processor");
    return;
  }
  TBenchCanvas Canvas;
  const TSurfaceView Frame = Canvas.Surface.View();
  const TSize Picture{ViewWidth, ViewHeight};
  TPictureScaler Scaler(
      Picture, FitPicture(Picture, TSize{static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1))}),
      Kernels);
  RunOnRing(State, [&](SDL_Surface& Output) {
    Scaler.Scale(Frame.Pixels, Frame.PitchBytes, static_cast<uint32_t*>(Output.pixels), Output.pitch);
  });
}
void OutputsAndWays(benchmark::internal::Benchmark* Bench) {
  for (const int64_t Lanes : {16, 8, 0}) {
    Bench->Args({1920, 1080, Lanes});
    Bench->Args({3840, 2160, Lanes});
  }
  for (const int64_t Width : {1600, 1200, 1000}) Bench->Args({Width, Width * 3 / 4, 16});
}
BENCHMARK(BM_ScaledPresentation)->Apply(OutputsAndWays)->UseRealTime();

// SDL's bilinear stretch of the frame into the same rectangle.
void BM_SdlLinearStretch(benchmark::State& State) {
  TBenchCanvas Canvas;
  const TSurfaceView Frame = Canvas.Surface.View();
  SDL_Surface* Picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(Frame.Pixels), Frame.Width,
                                                            Frame.Height, 32, Frame.PitchBytes, FramePixelFormat);
  if (!Picture) {
    State.SkipWithError(SDL_GetError());
    return;
  }
  const TRect D = FitPicture(TSize{ViewWidth, ViewHeight},
                             TSize{static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1))})
                      .Destination;
  SDL_Rect To{D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top};
  RunOnRing(State, [&](SDL_Surface& Output) {
    benchmark::DoNotOptimize(SDL_SoftStretchLinear(Picture, nullptr, &Output, &To));
  });
  SDL_FreeSurface(Picture);
}
BENCHMARK(BM_SdlLinearStretch)->Args({1920, 1080})->Args({3840, 2160})->UseRealTime();

}  // namespace
