// SPDX-License-Identifier: MIT
// Whole frames: one frame of each of the 15 pairings of a left and a right effect, and the full
// 3000-frame cycle with its mean and slowest frame, each as a multiple of the floor (one clear plus
// one copy of the 800 x 600 buffer: what presenting any frame costs at the least).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_canvas.h"
#include "frame/frame_cycle.h"
#include "overlays/music_position.h"
#include "scene/timeline.h"

namespace {

class TFixedPlayer final : public TMusicPosition {
 public:
  int32_t Length() override { return 150000; }
  int32_t Position() override { return 42000; }
};

// Clear plus copy of one frame, the least any presented frame costs.
double ClearAndCopySeconds() {
  static const double Seconds = [] {
    std::vector<uint32_t> From(ViewPixels, 1), To(ViewPixels);
    return BestSeconds(
        [&] {
          std::memset(From.data(), 0, From.size() * 4);
          std::memcpy(To.data(), From.data(), To.size() * 4);
        },
        200);
  }();
  return Seconds;
}

const char* const LeftNames[] = {"fountain", "curve", "tree"};
const char* const RightNames[] = {"hexagram", "square", "cross", "ribbon", "grid"};

// The first frame of the cycle (from 1) in which the left and right windows are the given ones;
// the middle of the window where one exists, so the effect is in its typical state.
int32_t FrameOfPairing(int Left, int Right) {
  std::vector<int32_t> Frames;
  for (int32_t F = 1; F <= 3000; ++F)
    if (FrameKey(F, 600) / 200 == Left && FrameKey(F, 750) / 150 == Right) Frames.push_back(F);
  return Frames[Frames.size() / 2];
}

void BM_FramePairing(benchmark::State& State) {
  const int Left = static_cast<int>(State.range(0)), Right = static_cast<int>(State.range(1));
  const int32_t Frame = FrameOfPairing(Left, Right);
  TMemorySurface Surface(800, 600);
  TFixedPlayer Player;
  for (auto _ : State) {
    FrameCount = Frame;
    RenderFrame(Surface, &Player);
    benchmark::ClobberMemory();
  }
  State.SetLabel(std::string(LeftNames[Left]) + "+" + RightNames[Right] + " frame " + std::to_string(Frame));
  State.counters["x_clear_copy"] = benchmark::Counter(
      ClearAndCopySeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FullCycle(benchmark::State& State) {
  TMemorySurface Surface(800, 600);
  TFixedPlayer Player;
  std::vector<uint32_t> Screen(ViewPixels);
  double Slowest = 0, Total = 0;
  int64_t Frames = 0;
  std::vector<double> Times;
  Times.reserve(3000);
  for (auto _ : State) {
    FrameCount = 1;
    for (int32_t F = 1; F <= 3000; ++F) {
      const auto Start = std::chrono::steady_clock::now();
      RenderFrame(Surface, &Player);
      std::memcpy(Screen.data(), Surface.Row(0), Screen.size() * 4);  // the presentation's copy
      benchmark::ClobberMemory();
      const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
      Slowest = std::max(Slowest, Seconds);
      Times.push_back(Seconds);
      Total += Seconds;
      ++Frames;
    }
  }
  const double Floor = ClearAndCopySeconds();
  State.counters["frames_per_s"] = static_cast<double>(Frames) / Total;
  State.counters["mean_ms"] = 1000 * Total / static_cast<double>(Frames);
  State.counters["slowest_ms"] = 1000 * Slowest;
  State.counters["mean_x_floor"] = Total / static_cast<double>(Frames) / Floor;
  State.counters["slowest_x_floor"] = Slowest / Floor;
  State.counters["floor_ms"] = 1000 * Floor;
  // The slowest frame on a shared machine is often a scheduling hiccup; the 99th percentile is not.
  std::sort(Times.begin(), Times.end());
  State.counters["p99_x_floor"] = Times[Times.size() * 99 / 100] / Floor;
}

}  // namespace

BENCHMARK(BM_FramePairing)->ArgNames({"left", "right"})->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}});
BENCHMARK(BM_FullCycle)->Unit(benchmark::kMillisecond)->Iterations(1);
