// SPDX-License-Identifier: MIT
#include "platform/problem_box.h"

#include "platform/program_name.h"
#include "platform/sdl_window.h"

// A program of the GUI subsystem has no console: the box is where the user reads it (stderr still
// gets it, for a console that was given one).
const bool ProblemBoxesShown = true;

void ShowProblemBox(const std::string& Text) {
  ShowBox(nullptr, Text, ProgramName, TMessageButtons::Ok, TMessageIcon::None);
}
