// SPDX-License-Identifier: MIT
// The benchmarks' frame buffer: a view-sized surface locked once, with its row table built, and
// the floor that every figure is compared with: one memset of the same buffer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "frame/memory_surface.h"
#include "raster/dxtraktor.h"
#include "raster/view_size.h"

// Pixels of one frame.
constexpr size_t ViewPixels = size_t{ViewWidth} * ViewHeight;

struct TBenchCanvas {
  TMemorySurface Surface{ViewWidth, ViewHeight};
  TPixel* Buffer;
  TBenchCanvas() {
    TSurfaceDesc Desc;
    Surface.Lock(Desc);
    BuildRowOffsets(Desc.Pitch);
    Buffer = Desc.Surface;
  }
  ~TBenchCanvas() { Surface.Unlock(); }
};

// The best of Runs timings of Work, in seconds: the figure least disturbed by a noisy machine.
inline double BestSeconds(const std::function<void()>& Work, int Runs) {
  double Best = 1e9;
  for (int Run = 0; Run < Runs; ++Run) {
    const auto Start = std::chrono::steady_clock::now();
    Work();
    benchmark::ClobberMemory();
    Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  }
  return Best;
}

// Seconds of one memset of a frame's bytes, measured once per process in this run.
double FloorSeconds();

// Reports the benchmark's time per iteration as a multiple of the floor.
inline void ReportFloorRatio(benchmark::State& State) {
  State.counters["x_floor"] =
      benchmark::Counter(FloorSeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
