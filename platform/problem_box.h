// SPDX-License-Identifier: MIT
// Where each system shows a problem besides stderr (linux/, windows/): the reporter's box
// (problem_report.h), which it calls on the main thread only.
#pragma once

#include <string>

// Whether this system shows problems in boxes at all.
extern const bool ProblemBoxesShown;

void ShowProblemBox(const std::string& Text);
