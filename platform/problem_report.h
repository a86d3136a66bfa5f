// SPDX-License-Identifier: MIT
// The program's one reporter of problems: those it meets on its way but does not stop for (a failed
// frame, silent music, a display mode not put back) and those that end its start. Every report goes
// to stderr as "velkor: TEXT", from any thread, as often as it happens. Where a windowed program has
// no terminal to show it (Windows), the first report of each kind also shows in a message box, and
// always on the main thread (SDL's boxes belong there): a report from another thread posts the call
// that shows it, which the main thread runs at its next message (WaitMessage) or the platform's end
// (FinalizeApplication), so a frame
// that keeps failing shows one box, not one a frame, and the frame clock's thread never blocks.
#pragma once

#include <string>
#include <vector>

enum class TProblem { Start, Message, Frame, ClockThread, Sound, DisplayMode };

void ReportProblem(TProblem Kind, const std::string& Text);

// Shows the boxes that are due; on the main thread only (elsewhere it does nothing).
void ShowPendingProblems();

// The reporter's book: which kinds have had their box, and which boxes are still to be shown, in
// the order they were reported. The reporter guards it.
class TProblemBook {
 public:
  // True when this is Kind's first report: its box is then due.
  bool Record(TProblem Kind, const std::string& Text);
  std::vector<std::string> TakeDue();

 private:
  unsigned Boxed_ = 0;  // one bit per kind
  std::vector<std::string> Due_;
};
