// SPDX-License-Identifier: MIT
// The program's command line. Every option is a choice beyond the original's behaviour: with none,
// the program asks "Fullscreen?" and switches to the real 800 x 600 mode on Yes. Parsing never
// exits, prints or opens anything: it returns false with a one-line reason naming the option, and
// the caller reports it with the usage (exit code 2). Whether --display names a monitor that
// exists is known only once the display is open; DisplayRefusal says so then.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"

// How the demo is shown: in a window or full screen (unset: the question decides), full screen at
// the desktop's own resolution instead of the 800 x 600 mode, the window's scale (0: the desktop's
// own, "auto") and the monitor (0-based; unset: where the window system puts it).
struct TViewChoice {
  std::optional<bool> Fullscreen;
  bool Desktop = false;
  int32_t Scale = 0;
  std::optional<int32_t> Display;
  friend bool operator==(const TViewChoice&, const TViewChoice&) = default;
};

struct TOptions {
  bool Help = false;
  bool Version = false;
  bool Timing = false;  // a line on stderr at the end: how the frames reached the screen
  TViewChoice View;
  friend bool operator==(const TOptions&, const TOptions&) = default;
};

constexpr int32_t MaxWindowScale = 8;
constexpr int ExitBadCommandLine = 2;

bool ParseOptions(const std::vector<std::string_view>& Arguments, TOptions& Options, std::string& Error);

// The options' one home: the parse, --help's usage and the manual pages are made from it.
std::span<const TOptionSpec<TOptions>> ProgramOptions();
extern const TUsage ProgramUsage;
// What --help starts with.
std::string Usage();

// The reason --display N is refused on a system of DisplayCount monitors; empty when it is not.
std::string DisplayRefusal(const TViewChoice& View, int32_t DisplayCount);
