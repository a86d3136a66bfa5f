// SPDX-License-Identifier: MIT
// The scene effects, each drawn in its heaviest frame, as multiples of the memset floor.
#include <benchmark/benchmark.h>

#include "bench/bench_canvas.h"
#include "scene/figures.h"
#include "scene/particles.h"
#include "scene/shapes.h"

static void BM_ParticleStep(benchmark::State& State) {
  ResetParticles();
  for (auto _ : State) {
    UpdateParticles();
    SpawnParticle();
    benchmark::ClobberMemory();
  }
  ResetParticles();
  ReportFloorRatio(State);
}
BENCHMARK(BM_ParticleStep);

static void BM_Fountain(benchmark::State& State) {
  TBenchCanvas Canvas;
  ResetParticles();
  for (int Frame = 0; Frame < 600; ++Frame) {
    UpdateParticles();
    SpawnParticle();
  }
  for (auto _ : State) {
    DrawFountain(Canvas.Buffer);
    benchmark::ClobberMemory();
  }
  ResetParticles();
  ReportFloorRatio(State);
}
BENCHMARK(BM_Fountain);

// Frame 236 has the curve at depth 8 (2187 lines); the tree is always 5466 lines.
static void BM_Figure(benchmark::State& State) {
  TBenchCanvas Canvas;
  const bool Tree = State.range(0) != 0;
  for (auto _ : State) {
    if (Tree) {
      DrawTreeScene(400, Canvas.Buffer);
    } else {
      DrawCurveScene(236, Canvas.Buffer);
    }
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}
BENCHMARK(BM_Figure)->ArgName("tree")->Arg(0)->Arg(1);

static void BM_Shape(benchmark::State& State) {
  TBenchCanvas Canvas;
  static constexpr struct {
    void (*Draw)(int32_t, TPixel*);
    int32_t FrameCount;
  } Shapes[] = {{DrawHexagram, 1}, {DrawSquare, 150}, {DrawCross, 300}, {DrawRibbon, 450}, {DrawPixelGrid, 600}};
  const auto& Shape = Shapes[State.range(0)];
  for (auto _ : State) {
    Shape.Draw(Shape.FrameCount, Canvas.Buffer);
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}
// 0 hexagram, 1 square, 2 cross, 3 ribbon, 4 grid.
BENCHMARK(BM_Shape)->ArgName("shape")->DenseRange(0, 4);
