// SPDX-License-Identifier: MIT
#include "platform/problem_report.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/problem_box.h"

// A kind's first report makes its box due, later ones of that kind none, whatever their text; the
// boxes come out once, in the order of their first reports.
TEST(ProblemReport, OneBoxPerKindInTheOrderReported) {
  TProblemBook Book;
  struct TReport {
    TProblem Kind;
    const char* Text;
    bool Due;
  };
  const TReport Reports[] = {
      {TProblem::Frame, "frame 1 failed", true},  {TProblem::Frame, "frame 2 failed", false},
      {TProblem::Sound, "no audio output", true}, {TProblem::Frame, "frame 3 failed", false},
      {TProblem::DisplayMode, "mode kept", true}, {TProblem::Sound, "no audio output", false},
  };
  for (const TReport& R : Reports) EXPECT_EQ(Book.Record(R.Kind, R.Text), R.Due) << R.Text;
  EXPECT_EQ(Book.TakeDue(), (std::vector<std::string>{"frame 1 failed", "no audio output", "mode kept"}));
  EXPECT_TRUE(Book.TakeDue().empty());
  EXPECT_FALSE(Book.Record(TProblem::Frame, "frame 4 failed"));
  EXPECT_TRUE(Book.Record(TProblem::ClockThread, "thread ended"));
  EXPECT_EQ(Book.TakeDue(), (std::vector<std::string>{"thread ended"}));
}

// Every report reaches stderr, from any thread and however often. A thread other than the main
// one never shows a box (it would wait here for an answer that never comes): where boxes are
// shown, its report waits for the main thread, which this test does not give it.
TEST(ProblemReport, EveryReportReachesStderrAndOnlyTheMainThreadShowsBoxes) {
  testing::internal::CaptureStderr();
  const auto FromAnotherThread = [](const char* Text) {
    std::thread([Text] { ReportProblem(TProblem::Frame, Text); }).join();
  };
  FromAnotherThread("first");
  FromAnotherThread("second");
  std::string Expected = "velkor: first\nvelkor: second\n";
  if (!ProblemBoxesShown) {
    ReportProblem(TProblem::Frame, "third");
    ShowPendingProblems();
    Expected += "velkor: third\n";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), Expected);
}
