// SPDX-License-Identifier: MIT
#include "platform/command_line_output.h"

#include <cstdio>

void ShowCommandLineAnswer(const std::string& Text, bool Refusal) {
  std::fputs(Text.c_str(), Refusal ? stderr : stdout);
}
