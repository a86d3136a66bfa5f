// SPDX-License-Identifier: MIT
#include "platform/problem_report.h"

#include "platform/sdl_window.h"

// A program of the GUI subsystem has no console: the box is where the user reads it (it is written
// to stderr too, for a console that was given one).
void ReportProblem(const std::string& Text) { ShowMessage(Text); }
