// SPDX-License-Identifier: MIT
// What the command line answers (--help, --version, a refused option) where the user reads it: on
// a terminal's stdout, or its stderr for a refusal; a program without a console (Windows) shows it
// in a message box as well. A refusal is said in the program's name ("velkor: unknown option ...");
// Text does not start with it. Nothing fails here: text that cannot be shown is lost.
#pragma once

#include <string>

void ShowCommandLineAnswer(const std::string& Text, bool Refusal);
