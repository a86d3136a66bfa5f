// SPDX-License-Identifier: MIT
// A problem the program meets on its way but does not stop for (a failed frame, silent music, a
// display mode not put back): always on stderr, and where a windowed program has no terminal to
// show it (Windows) in a message box as well.
#pragma once

#include <string>

void ReportProblem(const std::string& Text);
