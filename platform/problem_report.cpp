// SPDX-License-Identifier: MIT
#include "platform/problem_report.h"

#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/problem_box.h"
#include "platform/program_name.h"
#include "platform/sdl_messages.h"

namespace {

// Static initialisation runs on the main thread.
const std::thread::id MainThread = std::this_thread::get_id();
std::mutex BookGuard;
TProblemBook Book;

}  // namespace

bool TProblemBook::Record(TProblem Kind, const std::string& Text) {
  // TProblem::Frame has value 2, so its bit is 4; once Boxed_ holds it, later Frame texts are
  // dropped.
  const unsigned Bit = 1U << static_cast<unsigned>(Kind);
  if (Boxed_ & Bit) return false;
  Boxed_ |= Bit;
  Due_.push_back(Text);
  return true;
}

std::vector<std::string> TProblemBook::TakeDue() {
  std::vector<std::string> Taken;
  // The swap empties Due_, so no text is handed out twice; Boxed_ keeps its bits.
  Taken.swap(Due_);
  return Taken;
}

void ReportProblem(TProblem Kind, const std::string& Text) {
  std::fprintf(stderr, "%s: %s\n", ProgramName, Text.c_str());
  if (!ProblemBoxesShown) return;
  {
    // This scope must end before ShowPendingProblems is called, which locks the same non-recursive
    // mutex and would deadlock.
    const std::lock_guard Lock(BookGuard);
    if (!Book.Record(Kind, Text)) return;
  }
  if (std::this_thread::get_id() == MainThread)
    ShowPendingProblems();
  else
    PostMainThreadCall(&ShowPendingProblems);
}

void ShowPendingProblems() {
  if (std::this_thread::get_id() != MainThread) return;
  std::vector<std::string> Due;
  {
    const std::lock_guard Lock(BookGuard);
    Due = Book.TakeDue();
  }
  // Shown from a local list with BookGuard released, so other threads can still report while a box
  // is open.
  for (const std::string& Text : Due) ShowProblemBox(Text);
}
