// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_canvas.h"
#include "frame/frame_cycle.h"

// Times the raster routines and the empty-frame cycle, with plain memset and memcpy of a
// view-sized buffer beside them. Each drawing benchmark repeats one fixed shape on a single
// canvas, and ClobberMemory keeps the compiler from dropping the stores. FloorSeconds measures the
// clearing time on its first call only and returns that same value afterwards.
double FloorSeconds() {
  static const double Seconds = [] {
    std::vector<uint32_t> Memory(ViewPixels);
    return BestSeconds([&] { std::memset(Memory.data(), 0, Memory.size() * 4); }, 200);
  }();
  return Seconds;
}

static void BM_Floor_Memset(benchmark::State& State) {
  std::vector<uint32_t> Memory(ViewPixels);
  for (auto _ : State) {
    std::memset(Memory.data(), 0, Memory.size() * 4);
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}
BENCHMARK(BM_Floor_Memset);

static void BM_Floor_Memcpy(benchmark::State& State) {
  // Both vectors are filled at construction, so the first touch of their memory falls outside the
  // timed loop.
  std::vector<uint32_t> From(ViewPixels, 1), To(ViewPixels);
  for (auto _ : State) {
    std::memcpy(To.data(), From.data(), To.size() * 4);
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}
BENCHMARK(BM_Floor_Memcpy);

static void BM_Line(benchmark::State& State) {
  TBenchCanvas Canvas;
  const int32_t Length = static_cast<int32_t>(State.range(0));
  const bool XMajor = State.range(1) != 0;
  for (auto _ : State) {
    if (XMajor)
      Line(10, 10, 10 + Length, 10 + Length / 3, Canvas.Buffer, 0xFFFFFF);
    else
      Line(10, 10, 10 + Length / 3, 10 + Length, Canvas.Buffer, 0xFFFFFF);
    benchmark::ClobberMemory();
  }
  // Counts positions along the longer axis with both ends: length 8 runs from 10 to 18, which is
  // 9.
  State.SetItemsProcessed(State.iterations() * (Length + 1));
}
BENCHMARK(BM_Line)->ArgNames({"length", "xmajor"})->Args({8, 1})->Args({8, 0})->Args({580, 1})->Args({580, 0});

static void BM_LineDirected(benchmark::State& State) {
  TBenchCanvas Canvas;
  const int32_t Length = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    // Runs leftwards and upwards: length 190 goes from (200, 300) to (10, 205).
    LineDirected(200, 300, 200 - Length, 300 - Length / 2, Canvas.Buffer, 0x0000FF);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * (Length + 1));
}
BENCHMARK(BM_LineDirected)->ArgName("length")->Arg(8)->Arg(190);

static void BM_FillTriangle(benchmark::State& State) {
  TBenchCanvas Canvas;
  const int32_t Size = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    // Integer division runs left to right: size 300 puts the third corner at (550, 245).
    FillTriangle(400, 20, 400 - Size, 20 + Size, 400 + Size / 2, 20 + Size / 2 * 3 / 2, Canvas.Buffer, 0x00FF00);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillTriangle)->ArgName("size")->Arg(10)->Arg(300);

// Clear, lock and unlock of an empty frame, next to the floor.
static void BM_EmptyFrame(benchmark::State& State) {
  TMemorySurface Surface(800, 600);
  TSurfaceDesc Desc;
  for (auto _ : State) {
    Surface.FillColor(0);
    Surface.Lock(Desc);
    // Lock refuses a surface that is still locked, so the next pass depends on this call.
    Surface.Unlock();
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}
BENCHMARK(BM_EmptyFrame);
