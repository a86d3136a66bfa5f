// SPDX-License-Identifier: MIT
// Seeking in the capture tool: advancing the frame state past frames without drawing them, against
// drawing those frames, in the same run. A seek must cost a small fraction of the drawing.
#include <benchmark/benchmark.h>

#include "bench/bench_canvas.h"
#include "frame/frame_cycle.h"
#include "scene/particles.h"

namespace {

void StartOfRun() {
  FrameCount = 1;
  ResetParticles();
}

// Frames 1..7000 drawn, as a capture from frame 7001 did before seeking existed.
double DrawSevenThousandSeconds() {
  static const double Seconds = [] {
    TMemorySurface Surface(800, 600);
    return BestSeconds(
        [&] {
          StartOfRun();
          for (int32_t F = 1; F <= 7000; ++F) RenderFrame(Surface, nullptr);
        },
        1);
  }();
  return Seconds;
}

void BM_SeekFrames(benchmark::State& State) {
  const auto Count = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    StartOfRun();
    SkipFrames(Count);
    benchmark::DoNotOptimize(Particles);
  }
  // How many times cheaper than drawing 7000 frames, scaled to this many frames.
  State.counters["x_cheaper_than_drawing"] =
      benchmark::Counter(DrawSevenThousandSeconds() * Count / 7000.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_SeekFrames)->Arg(7000)->Arg(200000)->Unit(benchmark::kMillisecond);
