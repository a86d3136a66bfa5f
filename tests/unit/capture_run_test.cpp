// SPDX-License-Identifier: MIT
#include "tools/capture/capture_run.h"

#include <gtest/gtest.h>

// Checks the planning before a capture and the summary line after it, without rendering a frame.
// Planning turns the options into a last frame and a length, or refuses with a reason; the summary
// is built from a plan, the totals and a sink that may be null. Options and totals are filled in
// by hand, so no command line is parsed.
TEST(CapturePlan, EndsWhereTheDemoEndsUnlessToSaysOtherwise) {
  struct TCase {
    int32_t From;
    std::optional<int32_t> To;
    int64_t LengthMs;
    int32_t Last;  // 0: refused
  };
  const TCase Cases[] = {
      {1, std::nullopt, 3000, 181},  // 3 s of music end in frame 181
      {1, 50, 3000, 50},             // --to wins, also before the end
      {1, 400, 3000, 400},           // and after it
      {181, std::nullopt, 3000, 181},
      {500, std::nullopt, 3000, 0},  // starts after the demo has ended
  };
  for (const auto& C : Cases) {
    TCaptureOptions Options;
    Options.From = C.From;
    Options.To = C.To;
    Options.LengthMs = C.LengthMs;
    TCapturePlan Plan;
    std::string Error;
    EXPECT_EQ(PlanCapture(Options, Plan, Error), C.Last != 0) << C.From;
    // After a refusal only the error text is checked, not what the plan holds.
    if (C.Last != 0) {
      EXPECT_EQ(Plan.Last, C.Last);
      EXPECT_EQ(Plan.LengthMs, C.LengthMs);
    } else {
      EXPECT_EQ(Error, "bad range: the demo ends at frame 181, before --from");
    }
  }
}

TEST(CapturePlan, AMusicFileThatCannotBeReadIsRefusedWithItsName) {
  TCaptureOptions Options;
  // Neither To nor LengthMs is set here, so no other option given says where the demo ends.
  Options.MusicFile = "/nonexistent/tune.mp3";
  TCapturePlan Plan;
  std::string Error;
  EXPECT_FALSE(PlanCapture(Options, Plan, Error));
  EXPECT_NE(Error.find("/nonexistent/tune.mp3"), std::string::npos) << Error;
}

TEST(CaptureSummary, SaysWhatWasDone) {
  struct TCase {
    int32_t From;
    bool Interrupted;
    bool WithSink;
    const char* Expected;
  };
  const TCase Cases[] = {
      {1, false, true, "rendered 10 frames (10 written) in 2.00 s (5.0 frames/s)"},
      {1, true, true, "interrupted, rendered 10 frames (10 written) in 2.00 s (5.0 frames/s)"},
      {1001, false, true,
       "rendered 10 frames (10 written) in 2.00 s (5.0 frames/s) after a seek past 1000 frames in 0.25 s"},
      {1, false, false, "rendered 10 frames (10 written) in 2.00 s (5.0 frames/s) (no output chosen)"},
  };
  const auto Hashes = MakeHashSink();
  for (const auto& C : Cases) {
    TCapturePlan Plan;
    // From 1001 means 1000 frames were passed over, which brings in the seek note. From 1 leaves
    // the note out, although SeekSeconds is 0.25 in each row.
    Plan.From = C.From;
    TCaptureTotals Totals;
    Totals.Rendered = Totals.Written = 10;
    Totals.Seconds = 2;
    Totals.SeekSeconds = 0.25;
    Totals.Interrupted = C.Interrupted;
    // The "no output chosen" note follows the null sink and not the count, since Written is 10
    // here as well.
    EXPECT_EQ(CaptureSummary(Plan, Totals, C.WithSink ? Hashes.get() : nullptr), C.Expected);
  }
}
