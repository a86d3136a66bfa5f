// SPDX-License-Identifier: MIT
#include "app/automagic2.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/frame_schedule.h"
#include "app/unit1.h"
#include "platform/sdl_clock.h"

// Runs the frame clock on its own thread: Execute stays in RunFrameClock, which sends SignalFrame
// to the main thread through Synchronize at each deadline.
std::unique_ptr<Tautomagic2> FrameClock;

namespace {

// How long the schedule waits for the music to be heard (a sound server that was idle has been
// seen to take 1.7 s); and how it follows the music's clock: not within a few milliseconds of it
// (every move shifts the frames against the display's refreshes, and near a refresh one frame is
// then shown twice and its neighbour never), else by a quarter of a millisecond a second, more than
// a device's own clock runs apart (200 parts in a million seen: 0.2 ms a second), or by an eighth
// of the way a second where the sound has fallen far behind (a device that stalled).
constexpr int64_t MusicWaitSeconds = 5;
constexpr int64_t RebaseStepMicroseconds = 250;
constexpr int64_t RebaseSlackMicroseconds = 4000;

class TPerformanceClock {
 public:
  TPerformanceClock(const TMusicStart& MusicStart, int64_t Lead, const std::function<bool()>& Terminated)
      : MusicStart_(MusicStart), Lead_(Lead), Terminated_(Terminated) {}
  int64_t Frequency() const { return PerformanceFrequency(); }
  int64_t Counter() const { return PerformanceCounter(); }
  void Sleep() const { SleepMilliseconds(1); }

  int64_t Start() {
    const int64_t GiveUp = Counter() + MusicWaitSeconds * Frequency();
    while (!Terminated_() && Counter() < GiveUp) {
      if (const std::optional<int64_t> Heard = MusicStart_()) return *Heard - Lead_;
      Sleep();
    }
    return Counter();
  }

  int64_t Rebase(int64_t Base) {
    ++Seconds_;
    const std::optional<int64_t> Heard = MusicStart_();
    if (!Heard) return Base;
    const int64_t Step = RebaseStepMicroseconds * Frequency() / 1'000'000;
    const int64_t Apart = *Heard - Lead_ + Seconds_ * Frequency() - Base;
    if (std::abs(Apart) <= RebaseSlackMicroseconds * Frequency() / 1'000'000) return Base;
    const int64_t Limit = std::max(Step, std::abs(Apart) / 8);
    return Base + std::clamp(Apart, -Limit, Limit);
  }

 private:
  const TMusicStart& MusicStart_;
  int64_t Lead_;
  const std::function<bool()>& Terminated_;
  int64_t Seconds_ = 0;
};

}  // namespace

Tautomagic2::Tautomagic2(TMusicStart MusicStart, int64_t Lead) : MusicStart_(std::move(MusicStart)), Lead_(Lead) {
  Start();
}

Tautomagic2::~Tautomagic2() {
  // Execute uses this object, so its thread has to finish before destruction goes on.
  Terminate();
  WaitFor();
}

void Tautomagic2::Execute() {
  const std::function<bool()> Stopped = [this] { return Terminated(); };
  TPerformanceClock Clock(MusicStart_, Lead_, Stopped);
  const std::function<void()> Frame = [this] { SignalFrame(); };
  RunFrameClock(
      Clock,
      [this, &Frame](const TFrameDeadlines& Deadlines) {
        Deadlines_ = Deadlines;
        Synchronize(Frame);
      },
      [this] { return Terminated(); });
}

void Tautomagic2::SignalFrame() { Form1->WMUser(); }
