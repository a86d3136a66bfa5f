// SPDX-License-Identifier: MIT
// The live frame clock on its own: a thread with the absolute 60 Hz schedule and 1 ms polling hands
// each frame to this (main) thread, which renders a real frame, as the program does. Reported: how
// late frames start against their deadlines (median, 99th percentile, worst) and that no frame of
// the schedule is skipped. Runs for VELKOR_CLOCK_SECONDS seconds (default 10).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "app/frame_schedule.h"
#include "frame/frame_cycle.h"
#include "frame/memory_surface.h"
#include "platform/sdl_clock.h"

namespace {

struct TRecordingClock {
  int64_t Base0 = -1;
  int64_t Frequency() const { return PerformanceFrequency(); }
  int64_t Counter() {
    const int64_t Reading = PerformanceCounter();
    if (Base0 < 0) Base0 = Reading;
    return Reading;
  }
  int64_t Start() { return Counter(); }
  int64_t Rebase(int64_t Base) const { return Base; }
  void Sleep() const { SleepMilliseconds(1); }
};

// The blocking hand-off: the clock waits until the main thread has drawn the frame.
struct THandOff {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Requested = false, Stop = false;
};

int64_t DeadlineOf(int64_t K, int64_t Base0, int64_t Frequency) {
  return Base0 + (K / 60) * Frequency + (K % 60) * Frequency / 60;
}

void BM_FrameClock(benchmark::State& State) {
  const char* Setting = std::getenv("VELKOR_CLOCK_SECONDS");
  const double Seconds = Setting ? std::atof(Setting) : 10.0;
  for (auto _ : State) {
    TRecordingClock Clock;
    const int64_t Frequency = Clock.Frequency();
    const int64_t Frames = static_cast<int64_t>(Seconds * 60);
    THandOff HandOff;
    int64_t Signalled = 0;
    std::thread ClockThread([&] {
      RunFrameClock(
          Clock,
          [&](const TFrameDeadlines&) {
            std::unique_lock Lock(HandOff.Mutex);
            HandOff.Requested = true;
            HandOff.Changed.notify_all();
            HandOff.Changed.wait(Lock, [&] { return !HandOff.Requested; });
            ++Signalled;
          },
          [&] { return Signalled >= Frames; });
      std::lock_guard Lock(HandOff.Mutex);
      HandOff.Stop = true;
      HandOff.Changed.notify_all();
    });

    TMemorySurface Surface(800, 600);
    std::vector<double> LateMs;
    for (int64_t K = 0;; ++K) {
      std::unique_lock Lock(HandOff.Mutex);
      HandOff.Changed.wait(Lock, [&] { return HandOff.Requested || HandOff.Stop; });
      if (!HandOff.Requested) break;
      const int64_t Start = PerformanceCounter();
      LateMs.push_back(1000.0 * static_cast<double>(Start - DeadlineOf(K, Clock.Base0, Frequency)) /
                       static_cast<double>(Frequency));
      RenderFrame(Surface, nullptr);
      HandOff.Requested = false;
      HandOff.Changed.notify_all();
    }
    ClockThread.join();
    const int64_t Elapsed = PerformanceCounter() - Clock.Base0;
    std::sort(LateMs.begin(), LateMs.end());
    State.counters["frames"] = static_cast<double>(LateMs.size());
    // Frames due by the end but never drawn; the clock's design makes this 0.
    int64_t Due = 0;
    while (DeadlineOf(Due, Clock.Base0, Frequency) < Clock.Base0 + Elapsed && Due < Frames) ++Due;
    State.counters["skipped"] = static_cast<double>(Due - static_cast<int64_t>(LateMs.size()));
    State.counters["late_median_ms"] = LateMs[LateMs.size() / 2];
    State.counters["late_p99_ms"] = LateMs[LateMs.size() * 99 / 100];
    State.counters["late_worst_ms"] = LateMs.back();
  }
}

}  // namespace

BENCHMARK(BM_FrameClock)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
