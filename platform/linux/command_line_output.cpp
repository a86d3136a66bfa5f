// SPDX-License-Identifier: MIT
#include "platform/command_line_output.h"

#include <cstdio>

#include "platform/program_name.h"

// Writes Text exactly as given; no newline is added, so it must bring its own.
void ShowCommandLineAnswer(const std::string& Text, bool Refusal) {
  if (Refusal) std::fprintf(stderr, "%s: ", ProgramName);
  std::fputs(Text.c_str(), Refusal ? stderr : stdout);
}
