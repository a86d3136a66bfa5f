// SPDX-License-Identifier: MIT
#include "app/presentation_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/timing_report.h"
#include "platform/refresh_book.h"

namespace {

constexpr int64_t Ms = 1'000'000;  // a nanosecond counter's millisecond

}  // namespace

// Without the refreshes' times a frame is handed over a fixed time after it was due, whenever it
// was drawn; with them, in the middle of the first interval that starts no earlier than half an
// interval before that moment; never once its successor is due.
TEST(PresentationPacing, HandsEachFrameOverAtAMomentOfTheSchedulesAlone) {
  const TFrameDeadlines Due{100 * Ms, 116 * Ms};
  const TRefreshGrid Grid{true, 90 * Ms, 16 * Ms};  // refreshes at 90, 106, 122, 138 ms
  struct TCase {
    int64_t Now;
    TRefreshGrid Grid;
    bool Present;
    int64_t At;
    bool Late;
  };
  const TCase Cases[] = {
      {101 * Ms, {}, true, 108 * Ms, false},                         // drawn quickly: still at due + 8 ms
      {105 * Ms, {}, true, 108 * Ms, false},                         // drawn slowly: the same moment
      {109 * Ms, {}, true, 108 * Ms, true},                          // drawn after it: at once, late
      {117 * Ms, {}, false, 108 * Ms, true},                         // its successor is due: not at all
      {101 * Ms, Grid, true, 114 * Ms, false},                       // 108 + 8 falls before 122: the middle of 106..122
      {101 * Ms, {true, 96 * Ms, 16 * Ms}, true, 120 * Ms, false},   // refreshes at 112, 128: 112..128
      {101 * Ms, {true, 200 * Ms, 16 * Ms}, true, 112 * Ms, false},  // a refresh known later: the same grid
  };
  for (const TCase& C : Cases) {
    const TPacing Pacing = PaceFrame(Due, C.Now, 1'000'000'000, C.Grid);
    EXPECT_EQ(Pacing.Present, C.Present) << C.Now;
    EXPECT_EQ(Pacing.At, C.At) << C.Now << " with " << C.Grid.Last;
    EXPECT_EQ(Pacing.Late, C.Late) << C.Now;
  }
}

// Frames a little faster than refreshes, each handed over in the middle of its interval: every
// interval gets one frame but the one the schedule leaves out, never two.
TEST(PresentationPacing, GivesEachRefreshAtMostOneFrame) {
  const TRefreshGrid Grid{true, 3 * Ms, 16'200'000};  // 61.7 Hz
  int64_t Previous = -1;
  for (int K = 0; K < 600; ++K) {
    const int64_t Due = K * 1'000'000'000LL / 60;
    const TPacing Pacing = PaceFrame({Due, (K + 1) * 1'000'000'000LL / 60}, Due + Ms, 1'000'000'000, Grid);
    const int64_t Interval = (Pacing.At - Grid.Last) / Grid.Period;
    EXPECT_EQ((Pacing.At - Grid.Last) % Grid.Period, Grid.Period / 2) << K;
    EXPECT_GT(Interval, Previous) << K;
    EXPECT_LE(Interval, Previous + 2) << K;
    Previous = Interval;
  }
}

// The refreshes' times as the compositor gives them jitter by a millisecond or so: where the
// frames' moments drift across the line between two refreshes (or sit on it, at the same rate),
// they cross it once. Counted: refreshes left without a new frame, and refreshes given two.
TEST(PresentationPacing, CrossesBetweenRefreshesOnceDespiteJitter) {
  struct TCase {
    double Hz;
    int64_t FirstRefresh;  // sets the phase
    int64_t MostRepeats, MostDoubles;
  };
  // 10 s of frames: a refresh faster by one a second leaves 10 without a new frame, a slower one
  // gives 10 two, and the same rate none.
  const TCase Cases[] = {{61, 3 * Ms, 11, 0}, {59, 3 * Ms, 0, 11}, {60, 16'666'667 / 2 - 8 * Ms, 0, 0}};
  for (const TCase& C : Cases) {
    const auto Period = static_cast<int64_t>(1e9 / C.Hz);
    int64_t PreviousAt = 0, PreviousRefresh = -1, Repeats = 0, Doubles = 0;
    for (int K = 0; K < 600; ++K) {
      const int64_t Due = K * 1'000'000'000LL / 60;
      const int64_t Jitter = (K * 7 % 5 - 2) * Ms / 2;
      const int64_t Latest = (Due - C.FirstRefresh) / Period;
      const TRefreshGrid Grid{true, C.FirstRefresh + Latest * Period + Jitter, Period};
      const TPacing Pacing =
          PaceFrame({Due, (K + 1) * 1'000'000'000LL / 60}, Due + Ms, 1'000'000'000, Grid, PreviousAt);
      // The refresh that shows it: the first after the hand-over, on the true grid.
      const int64_t Refresh = (Pacing.At - C.FirstRefresh) / Period + 1;
      if (PreviousRefresh >= 0) {
        Repeats += std::max<int64_t>(Refresh - PreviousRefresh - 1, 0);
        Doubles += Refresh == PreviousRefresh;
        EXPECT_GE(Refresh, PreviousRefresh) << C.Hz << " Hz, frame " << K;
      }
      PreviousAt = Pacing.At;
      PreviousRefresh = Refresh;
    }
    EXPECT_LE(Repeats, C.MostRepeats) << C.Hz << " Hz";
    EXPECT_LE(Doubles, C.MostDoubles) << C.Hz << " Hz";
  }
}

// The compositor's callbacks: those of one refresh come together; a refresh that shows only the
// frame handed over again counts as repeated, and so does one that sends none; frames handed over
// and never shown are replaced; the refresh is measured from the whole span.
TEST(RefreshBook, CountsShownRepeatedAndReplacedRefreshes) {
  TRefreshBook Book;
  EXPECT_EQ(Book.Counts().RefreshHz, 0);
  Book.Done(1000);
  Book.Done(1017);
  Book.Done(1017);  // two frames at one refresh: one replaced
  Book.Done(1033);
  Book.Done(1050, true);  // only the frame before, again
  Book.Done(1083);        // 1067 sent nothing
  Book.Done(1100);
  const TRefreshCounts Counts = Book.Counts();
  EXPECT_EQ(Counts.Shown, 5);
  EXPECT_EQ(Counts.Replaced, 1);
  EXPECT_EQ(Counts.Repeated, 2);
  EXPECT_NEAR(Counts.RefreshHz, 60, 0.01);
  EXPECT_EQ(Counts.LastMs, 1100U);
}

TEST(TimingReport, SaysWhatIsKnownAndWhatIsNot) {
  TTiming Measured;
  Measured.RefreshHz = 60.124;
  Measured.RefreshMeasured = true;
  Measured.Drawn = 9000;
  Measured.Presented = 8990;
  Measured.Withheld = 10;
  Measured.Late = 3;
  Measured.Repeated = 12;
  Measured.Replaced = 5;
  Measured.SoundLateMs = -4.4;
  EXPECT_EQ(TimingReport(Measured),
            "timing: refresh 60.12 Hz (measured), 9000 frames drawn, 8990 presented, 12 repeated, 15 skipped, 3 late; "
            "sound 4 ms before the picture");
  TTiming Reported;
  Reported.RefreshHz = 60;
  Reported.Drawn = Reported.Presented = 100;
  Reported.SoundLateMs = 0.3;
  EXPECT_EQ(TimingReport(Reported),
            "timing: refresh 60 Hz (as the display reports it), 100 frames drawn, 100 presented, repeats unknown, 0 "
            "skipped (by the program; the display's unknown), 0 late; sound with the picture");
  EXPECT_EQ(TimingReport(TTiming{}).substr(0, 23), "timing: refresh unknown");
  EXPECT_NE(TimingReport(TTiming{}).find("sound offset unknown"), std::string::npos);
}
