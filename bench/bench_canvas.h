// The benchmarks' frame buffer: an 800 x 600 surface locked once, with its row table built, and
// the floor that every figure is compared with: one memset of the same buffer.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/memory_surface.h"
#include "raster/dxtraktor.h"

struct TBenchCanvas {
  TMemorySurface Surface{800, 600};
  TPixel* Buffer;
  TBenchCanvas() {
    TSurfaceDesc Desc;
    Surface.Lock(Desc);
    BuildRowOffsets(Desc.Pitch);
    Buffer = Desc.Surface;
  }
  ~TBenchCanvas() { Surface.Unlock(); }
};

// Seconds of one memset of the 800 x 600 x 4 bytes, measured once per process in this run.
double FloorSeconds();

// Reports the benchmark's time per iteration as a multiple of the floor.
inline void ReportFloorRatio(benchmark::State& State) {
  State.counters["x_floor"] = benchmark::Counter(
      FloorSeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
