// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <optional>

#include "platform/command_line.h"

namespace {

// Turns the command line into a TOptions value. Each setter records one option's choice, or
// returns false with the reason in Error; Table ties the setters to the options' names and help
// texts. ParseOptions runs the arguments against that table and then checks a pair of options that
// no setter can judge alone. DisplayRefusal comes later, once the number of monitors is known.
bool SetHelp(std::string_view /*Text*/, TOptions& Options, std::string& /*Error*/) {
  Options.Help = true;
  return true;
}

bool SetVersion(std::string_view /*Text*/, TOptions& Options, std::string& /*Error*/) {
  Options.Version = true;
  return true;
}

bool SetTiming(std::string_view /*Text*/, TOptions& Options, std::string& /*Error*/) {
  Options.Timing = true;
  return true;
}

bool SetDesktop(std::string_view /*Text*/, TOptions& Options, std::string& /*Error*/) {
  Options.View.Desktop = true;
  return true;
}

// One body serves --fullscreen (true) and --window (false). The optional remembers which was
// given: --window after --fullscreen finds true where it wants false and is refused, while giving
// the same option twice passes.
template <bool Full>
bool SetFullscreen(std::string_view /*Text*/, TOptions& Options, std::string& Error) {
  std::optional<bool>& Fullscreen = Options.View.Fullscreen;
  if (Fullscreen && *Fullscreen != Full) {
    Error = "--fullscreen and --window contradict each other; use one";
    return false;
  }
  Fullscreen = Full;
  return true;
}

bool SetScale(std::string_view Text, TOptions& Options, std::string& Error) {
  if (Text == "auto") {
    // 0 lies outside the 1 to 8 accepted as a number, so it can stand for the desktop's own scale
    // without clashing with a given N.
    Options.View.Scale = 0;
    return true;
  }
  if (ParseWholeNumber(Text, 1, MaxWindowScale, Options.View.Scale)) return true;
  Error = "bad value for --scale: '" + std::string(Text) + "' (1 to " + std::to_string(MaxWindowScale) + ", or auto)";
  return false;
}

bool SetDisplay(std::string_view Text, TOptions& Options, std::string& Error) {
  // Parsed into a local first, so that View.Display stays unset unless the number is good. Users
  // count monitors from 1 and the program from 0: --display 2 stores 1. The bound of 99 only
  // limits what is read; DisplayRefusal compares with the monitors present.
  int32_t Number = 0;
  if (ParseWholeNumber(Text, 1, 99, Number)) {
    Options.View.Display = Number - 1;
    return true;
  }
  Error = "bad value for --display: '" + std::string(Text) + "' (a monitor's number, from 1)";
  return false;
}

// In the order the usage and the manual list them.
constexpr TOptionSpec<TOptions> Table[] = {
    {"fullscreen", nullptr, SetFullscreen<true>, "full screen, without the question"},
    {"desktop", nullptr, SetDesktop,
     "full screen (by --fullscreen or Yes) at the desktop's own resolution, without\n"
     "a mode switch: the picture fills the screen's height, sharp, on black",
     "For panels that show an 800 x 600 mode blurred, several monitors, remote desktops and "
     "compositors that cannot switch modes."},
    {"window", nullptr, SetFullscreen<false>, "in a window, without the question"},
    {"scale", "N", SetScale,
     "the window is N times 800 x 600 pixels (N = 1 to 8), every pixel an N x N\n"
     "block; auto (the default): 800 x 600 in the desktop's own units"},
    {"display", "N", SetDisplay, "open on monitor N (from 1, as --help lists them)"},
    {"timing", nullptr, SetTiming,
     "at the end, one line on stderr: the refresh, frames drawn, presented, repeated,\n"
     "skipped and late, and the sound's offset from the picture",
     "The refresh is measured on Wayland from the compositor's frame callbacks, else it is the "
     "display's mode as it reports it; the repeated refreshes and the skipped frames are counted "
     "where the compositor tells."},
    {"help", nullptr, SetHelp, "show the usage and the monitors"},
    {"version", nullptr, SetVersion, "show the version"},
};

}  // namespace

const TUsage ProgramUsage{
    "velkor [--fullscreen [--desktop] | --window] [--scale N|auto] [--display N] [--timing]",
    "Plays the demo. Without options it asks \"Fullscreen?\": Yes switches the display to 800 x 600.\n",
    "While it plays: Alt+Enter or F11 switch between the window and full screen; Escape ends it.\n"
    "Exit codes: 0 at the end, on Escape or Cancel; 1 when it cannot start; 2 bad command line.\n"};

std::span<const TOptionSpec<TOptions>> ProgramOptions() { return Table; }

std::string Usage() { return UsageText(ProgramUsage, OptionTexts(ProgramOptions())); }

bool ParseOptions(const std::vector<std::string_view>& Arguments, TOptions& Options, std::string& Error) {
  if (!ParseCommandLine(Arguments, ProgramOptions(), Options, Error)) return false;
  // Checked after the whole line is parsed, so the order of the two options does not matter. An
  // unset optional does not equal false: --desktop alone passes, and the start question still
  // decides.
  if (Options.View.Desktop && Options.View.Fullscreen == false) {
    Error = "--desktop is a kind of full screen, not of --window";
    return false;
  }
  return true;
}

// No choice, or an index below the count, gives the empty string that means accepted. With two
// monitors, --display 3 is stored as 2, which is not below 2, and the message adds the 1 back to
// name the 3 that was typed.
std::string DisplayRefusal(const TViewChoice& View, int32_t DisplayCount) {
  if (!View.Display || *View.Display < DisplayCount) return "";
  return "bad value for --display: '" + std::to_string(*View.Display + 1) + "' (this system has " +
         std::to_string(DisplayCount) + (DisplayCount == 1 ? " monitor)" : " monitors)");
}
