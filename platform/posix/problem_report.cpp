// SPDX-License-Identifier: MIT
#include "platform/problem_report.h"

#include <cstdio>

// Writes the text to stderr after a fixed prefix and ends the line.
void ReportProblem(const std::string& Text) { std::fprintf(stderr, "velkor: %s\n", Text.c_str()); }
