// SPDX-License-Identifier: MIT
#include "platform/problem_box.h"

// Linux users start the demo from a terminal or read its journal: stderr is where problems go.
const bool ProblemBoxesShown = false;

void ShowProblemBox(const std::string&) {}
