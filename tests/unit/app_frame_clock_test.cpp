// SPDX-License-Identifier: MIT
#include "app/frame_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A counter that advances only when the clock sleeps (Step ticks a sleep), so that every reading
// and every sleep of the schedule can be accounted for.
struct TFakeClock {
  int64_t Ticks = 1000;
  int64_t Now = 0;
  int64_t Step = 1;
  int64_t Sleeps = 0;
  int64_t Frequency() const { return Ticks; }
  int64_t Counter() const { return Now; }
  int64_t Start() const { return Now; }
  int64_t Rebase(int64_t Base) const { return Base; }
  void Sleep() {
    ++Sleeps;
    Now += Step;
  }
};

struct TSignal {
  int64_t At;      // counter when the frame was signalled
  int64_t Sleeps;  // sleeps since the previous signal
  int64_t Done;    // counter when the main thread had finished the frame
};

// Runs the schedule for Frames frames; Busy(k) is how long the main thread takes with frame k.
template <class TBusy>
std::vector<TSignal> RunFrames(TFakeClock& Clock, int Frames, TBusy Busy) {
  std::vector<TSignal> Signals;
  int64_t SleepsBefore = 0;
  RunFrameClock(
      Clock,
      [&](const TFrameDeadlines&) {
        Signals.push_back({Clock.Now, Clock.Sleeps - SleepsBefore, 0});
        Clock.Now += Busy(static_cast<int>(Signals.size()) - 1);
        Signals.back().Done = Clock.Now;
        SleepsBefore = Clock.Sleeps;
      },
      [&] { return static_cast<int>(Signals.size()) >= Frames; });
  return Signals;
}

std::vector<TSignal> RunFrames(TFakeClock& Clock, int Frames) {
  return RunFrames(Clock, Frames, [](int) { return int64_t{0}; });
}

// Frame k's deadline on the absolute schedule that starts at Base.
int64_t Deadline(int64_t Base, int64_t Frequency, int64_t K) {
  return Base + K / 60 * Frequency + K % 60 * Frequency / 60;
}

}  // namespace

TEST(FrameClock, FollowsTheTruncatedTableOfAThousandTicksASecond) {
  TFakeClock Clock;
  Clock.Now = 5000;
  const auto Signals = RunFrames(Clock, 121);
  // Readings come every tick, so each frame goes out at its deadline + 1: equal is not past.
  const int64_t Expected[][2] = {{0, 5001}, {1, 5017},  {2, 5034},  {3, 5051},  {4, 5067},
                                 {5, 5084}, {59, 5984}, {60, 6001}, {61, 6017}, {120, 7001}};
  for (const auto& E : Expected) EXPECT_EQ(Signals[E[0]].At, E[1]) << "frame k = " << E[0];
}

// Each frame is handed its own deadline and its successor's, across the seconds' boundaries.
TEST(FrameClock, HandsEachFrameItsDeadlineAndItsSuccessors) {
  TFakeClock Clock;
  Clock.Now = 5000;
  std::vector<TFrameDeadlines> Handed;
  RunFrameClock(
      Clock, [&](const TFrameDeadlines& Deadlines) { Handed.push_back(Deadlines); },
      [&] { return Handed.size() == 125; });
  for (int K = 0; K < 125; ++K) {
    EXPECT_EQ(Handed[static_cast<size_t>(K)].This, Deadline(5000, 1000, K)) << K;
    EXPECT_EQ(Handed[static_cast<size_t>(K)].Next, Deadline(5000, 1000, K + 1)) << K;
  }
}

TEST(FrameClock, AReadingEqualToTheDeadlineKeepsWaiting) {
  // The base is read first; then one reading after each sleep.
  struct TScriptedClock {
    std::vector<int64_t> Readings{100, 100, 101, 116, 116, 117};
    size_t Next = 0;
    int Sleeps = 0;
    int64_t Frequency() const { return 1000; }
    int64_t Counter() { return Readings.at(Next++); }
    int64_t Start() { return Counter(); }
    int64_t Rebase(int64_t Base) const { return Base; }
    void Sleep() { ++Sleeps; }
  } Clock;
  std::vector<int> SleepsAtSignal;
  RunFrameClock(
      Clock, [&](const TFrameDeadlines&) { SleepsAtSignal.push_back(Clock.Sleeps); },
      [&] { return SleepsAtSignal.size() == 2; });
  EXPECT_EQ(SleepsAtSignal, (std::vector<int>{2, 5}));
}

TEST(FrameClock, CatchesUpAfterAStallWithoutSkippingAFrame) {
  TFakeClock Clock;
  Clock.Now = 0;
  // The main thread is busy for half a second with frame 10.
  const auto Signals = RunFrames(Clock, 100, [](int K) { return K == 10 ? int64_t{500} : int64_t{0}; });
  int Overdue = 0;
  for (int K = 11; K < 100 && Signals[K].At > Deadline(0, 1000, K) + 1; ++K) {
    EXPECT_EQ(Signals[K].Sleeps, 1) << "overdue frame " << K << " waits exactly one sleep";
    ++Overdue;
  }
  EXPECT_GE(Overdue, 28);
  EXPECT_LE(Overdue, 31);
  // Back on the absolute schedule: every later frame goes out at its own deadline + 1.
  for (int K = 11 + Overdue; K < 100; ++K) EXPECT_EQ(Signals[K].At, Deadline(0, 1000, K) + 1) << K;
}

TEST(FrameClock, NeverDriftsWithANanosecondCounter) {
  TFakeClock Clock;
  Clock.Ticks = 1'000'000'000;
  Clock.Now = 123'456'789'000;
  Clock.Step = 1'000'000;  // one millisecond a sleep
  const int64_t Base = Clock.Now;
  // Ten minutes of frames, some of them slow.
  const auto Signals = RunFrames(Clock, 36000, [](int K) { return K % 97 == 0 ? int64_t{20'000'000} : int64_t{0}; });
  for (int K = 0; K < 36000; ++K) {
    const int64_t Due = Deadline(Base, Clock.Ticks, K);
    ASSERT_GT(Signals[K].At, Due) << K;
    // Unless the previous frame finished after this deadline, it goes out within one sleep of it.
    if (K == 0 || Signals[K - 1].Done <= Due) {
      ASSERT_LE(Signals[K].At, Due + Clock.Step) << K;
    }
  }
}

// A start that the music sets, and a second's base moved by its clock's drift: each deadline is the
// moved base's plus the table's, in order, none skipped.
TEST(FrameClock, StartsWhereTheClockSaysAndFollowsItsRebase) {
  struct TMusicClock : TFakeClock {
    int64_t Start() const { return 7000; }  // the music is heard from 7000 on
    int64_t Rebase(int64_t Base) const { return Base - 2; }
  } Clock;
  Clock.Now = 5000;
  std::vector<TFrameDeadlines> Handed;
  RunFrameClock(
      Clock, [&](const TFrameDeadlines& Deadlines) { Handed.push_back(Deadlines); },
      [&] { return Handed.size() == 121; });
  EXPECT_EQ(Handed[0].This, 7000);
  EXPECT_EQ(Handed[59].This, Deadline(7000, 1000, 59));
  EXPECT_EQ(Handed[59].Next, 7998);  // the next second's base, moved
  EXPECT_EQ(Handed[60].This, 7998);
  EXPECT_EQ(Handed[61].This, Deadline(7998, 1000, 1));
  EXPECT_EQ(Handed[120].This, 8996);
  // Nothing is signalled before its deadline has passed.
  EXPECT_GT(Clock.Now, Handed.back().This);
}

TEST(FrameClock, TerminateTakesEffectOnlyAfterTheNextFrame) {
  // Terminated before anything was signalled: the first frame still goes out.
  TFakeClock Clock;
  int Frames = 0;
  RunFrameClock(
      Clock, [&](const TFrameDeadlines&) { ++Frames; }, [] { return true; });
  EXPECT_EQ(Frames, 1);

  // Terminated while the clock waits for frame 3: frame 3 is still signalled, nothing after it.
  struct TTerminatingClock : TFakeClock {
    bool* Flag = nullptr;
    int64_t At = 0;
    void Sleep() {
      TFakeClock::Sleep();
      if (Now == At) *Flag = true;
    }
  } Waiting;
  bool Terminated = false;
  Waiting.Flag = &Terminated;
  Waiting.At = 40;  // between the deadlines of frames 2 (33) and 3 (50)
  Frames = 0;
  RunFrameClock(
      Waiting, [&](const TFrameDeadlines&) { ++Frames; }, [&] { return Terminated; });
  EXPECT_EQ(Frames, 4);
}
