// SPDX-License-Identifier: MIT
// The program's manual page and its Windows README, made at build time from its own table of
// options: a template's marker lines ({{synopsis}}, {{options}}) give way to the synopsis and the
// options, as troff for the manual page or as --help words them for the README. Pure text.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/command_line.h"

enum class TManualFormat { Troff, Text };

// Text as troff prints it: '-' and '\' escaped, a line that would read as a request made plain.
std::string TroffText(std::string_view Text);
// Each synopsis line as one troff line: option words bold, values italic, brackets roman.
std::string TroffSynopsis(std::string_view Synopsis);
// Each option as a tagged paragraph: the option (and its value) as the tag, then its help as a
// sentence and what the manual adds.
std::string TroffOptions(std::span<const TOptionText> Options);

// The template with each line that is only a marker replaced by its text in Format; the marker's
// own line end (CRLF in the Windows README) ends every line put in its place. False with Error
// for a marker the template lacks.
bool FillTemplate(std::string_view Template, TManualFormat Format, const TUsage& Usage,
                  std::span<const TOptionText> Options, std::string& Filled, std::string& Error);
