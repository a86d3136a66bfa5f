// SPDX-License-Identifier: MIT
#include "platform/command_line_output.h"

#include "platform/program_name.h"
#include "platform/sdl_window.h"

// A program of the GUI subsystem has no console: the box is where the user reads it (the message
// box service writes it to stderr as well, after the program's name, for a console that was given one).
void ShowCommandLineAnswer(const std::string& Text, bool /*Refusal*/) {
  MessageBox(nullptr, Text, ProgramName, TMessageButtons::Ok, TMessageIcon::None);
}
