// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <charconv>
#include <iterator>

#include "platform/command_line.h"

const char* const Usage =
    "Usage: velkor [--fullscreen [--desktop] | --window] [--scale N|auto] [--display N] [--timing]\n"
    "Plays the demo. Without options it asks \"Fullscreen?\": Yes switches the display to 800 x 600.\n"
    "  --fullscreen     full screen, without the question\n"
    "  --desktop        full screen (by --fullscreen or Yes) at the desktop's own resolution, without\n"
    "                   a mode switch: the picture fills the screen's height, sharp, on black\n"
    "  --window         in a window, without the question\n"
    "  --scale N        the window is N times 800 x 600 pixels (N = 1 to 8), every pixel an N x N\n"
    "                   block; auto (the default): 800 x 600 in the desktop's own units\n"
    "  --display N      open on monitor N (from 1, as listed below)\n"
    "  --timing         at the end, one line on stderr: the refresh, frames drawn, presented, repeated,\n"
    "                   skipped and late, and the sound's offset from the picture\n"
    "  --help           show this and the monitors; --version: the version\n"
    "While it plays: Alt+Enter or F11 switch between the window and full screen; Escape ends it.\n"
    "Exit codes: 0 at the end, on Escape or Cancel; 1 when it cannot start; 2 bad command line.\n";

namespace {

// A whole number From..To, nothing else.
bool ParseNumber(std::string_view Text, int32_t From, int32_t To, int32_t& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Stop, Code] = std::from_chars(Text.data(), End, Value);
  return !Text.empty() && Code == std::errc() && Stop == End && Value >= From && Value <= To;
}

enum TCode : int { Help = 256, Version, Fullscreen, Window, Desktop, Scale, Display, Timing };

constexpr option LongOptions[] = {
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {"fullscreen", no_argument, nullptr, Fullscreen},
    {"window", no_argument, nullptr, Window},
    {"desktop", no_argument, nullptr, Desktop},
    {"scale", required_argument, nullptr, Scale},
    {"display", required_argument, nullptr, Display},
    {"timing", no_argument, nullptr, Timing},
    {nullptr, 0, nullptr, 0},
};

bool Apply(int Code, std::string_view Value, TOptions& Options, std::string& Error) {
  TViewChoice& View = Options.View;
  switch (Code) {
    case Help: Options.Help = true; return true;
    case Version: Options.Version = true; return true;
    case Fullscreen:
    case Window:
      if (View.Fullscreen && *View.Fullscreen != (Code == Fullscreen)) {
        Error = "--fullscreen and --window contradict each other; use one";
        return false;
      }
      View.Fullscreen = Code == Fullscreen;
      return true;
    case Desktop: View.Desktop = true; return true;
    case Timing: Options.Timing = true; return true;
    case Scale:
      if (Value == "auto") {
        View.Scale = 0;
        return true;
      }
      if (ParseNumber(Value, 1, MaxWindowScale, View.Scale)) return true;
      Error =
          "bad value for --scale: '" + std::string(Value) + "' (1 to " + std::to_string(MaxWindowScale) + ", or auto)";
      return false;
    case Display: {
      int32_t Number = 0;
      if (ParseNumber(Value, 1, 99, Number)) {
        View.Display = Number - 1;
        return true;
      }
      Error = "bad value for --display: '" + std::string(Value) + "' (a monitor's number, from 1)";
      return false;
    }
    default: return false;
  }
}

// What getopt_long refused, in our words: Word is the argument it stopped at. The C libraries
// disagree on the code for a value given to an option that takes none ('?' or ':'), so the option
// itself tells which fault it was.
std::string Refusal(std::string_view Word) {
  for (const option& Known : LongOptions)
    if (Known.name && optopt == Known.val)
      return Known.has_arg == required_argument
                 ? "missing value for --" + std::string(Known.name)
                 : "--" + std::string(Known.name) + " takes no value: '" + std::string(Word) + "'";
  return "unknown option '" + std::string(Word) + "'";
}

}  // namespace

bool ParseOptions(const std::vector<std::string_view>& Arguments, TOptions& Options, std::string& Error) {
  TCommandLine Line("velkor", Arguments);
  bool Parsed = true;
  int Code = 0;
  while (Parsed && (Code = Line.Next("", LongOptions)) != -1) {
    if (Code == 1) {
      Error = "unknown option '" + std::string(optarg) + "'";
      Parsed = false;
    } else if (Code == '?' || Code == ':') {
      Error = Refusal(Line.Refused());
      Parsed = false;
    } else {
      Parsed = Apply(Code, optarg ? optarg : "", Options, Error);
    }
  }
  if (const auto Left = Line.Left(); Parsed && Left) {
    Error = "unknown option '" + *Left + "'";
    Parsed = false;
  }
  if (Parsed && Options.View.Desktop && Options.View.Fullscreen == false) {
    Error = "--desktop is a kind of full screen, not of --window";
    Parsed = false;
  }
  return Parsed;
}

std::string DisplayRefusal(const TViewChoice& View, int32_t DisplayCount) {
  if (!View.Display || *View.Display < DisplayCount) return "";
  return "bad value for --display: '" + std::to_string(*View.Display + 1) + "' (this system has " +
         std::to_string(DisplayCount) + (DisplayCount == 1 ? " monitor)" : " monitors)");
}
