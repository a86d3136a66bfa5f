// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one command line came to: whether it was accepted, the options read from it, and the reason
// if it was refused. Returning the three together lets each test check them against a row of its
// table.
struct TParsed {
  bool Accepted;
  TOptions Options;
  std::string Error;
};

// Result is value-initialized, so every call starts with default options and an empty error, and
// nothing carries over from the row before.
TParsed Parse(const std::vector<std::string_view>& Words) {
  TParsed Result{};
  Result.Accepted = ParseOptions(Words, Result.Options, Result.Error);
  return Result;
}

}  // namespace

TEST(Options, EveryChoiceLandsWhereTheProgramReadsIt) {
  // Expected is filled by position: help, version, timing, then the view as full screen, desktop,
  // scale and display. An empty brace in the view means that the command line did not decide that
  // choice.
  struct TCase {
    std::vector<std::string_view> Words;
    TOptions Expected;
  };
  // Two values are stored differently from how they are typed. A display counts from 1 on the
  // command line and from 0 in the options, so "--display=2" gives 1. The scale "auto" is stored
  // as 0, and where an option is repeated the last one counts: "--scale 2 --scale auto" ends as 0.
  const TCase Cases[] = {
      {{}, {}},
      {{"--fullscreen"}, {false, false, false, {true, false, 0, {}}}},
      {{"--window"}, {false, false, false, {false, false, 0, {}}}},
      {{"--fullscreen", "--desktop"}, {false, false, false, {true, true, 0, {}}}},
      {{"--desktop"}, {false, false, false, {{}, true, 0, {}}}},  // the question may still say Yes
      {{"--window", "--scale", "3"}, {false, false, false, {false, false, 3, {}}}},
      {{"--scale=8"}, {false, false, false, {{}, false, 8, {}}}},
      {{"--scale", "2", "--scale", "auto"}, {false, false, false, {{}, false, 0, {}}}},
      {{"--display", "1"}, {false, false, false, {{}, false, 0, 0}}},
      {{"--display=2", "--window"}, {false, false, false, {false, false, 0, 1}}},
      {{"--full", "--disp", "3"}, {false, false, false, {true, false, 0, 2}}},  // unique starts
      {{"--window", "--window"}, {false, false, false, {false, false, 0, {}}}},
      {{"--help"}, {true, false, false, {}}},
      {{"--version"}, {false, true, false, {}}},
      {{"--timing", "--window"}, {false, false, true, {false, false, 0, {}}}},
  };
  for (const TCase& C : Cases) {
    const TParsed P = Parse(C.Words);
    // The first row has no words at all, and reading Words[0] of an empty vector would be
    // undefined.
    const std::string Line = C.Words.empty() ? "(none)" : std::string(C.Words[0]);
    EXPECT_TRUE(P.Accepted) << Line << ": " << P.Error;
    EXPECT_EQ(P.Options, C.Expected) << Line;
  }
}

// Each refusal names what was wrong, in one line.
TEST(Options, RefusesEveryBadWordNamingIt) {
  struct TCase {
    std::vector<std::string_view> Words;
    const char* Error;
  };
  // An empty value and an absent one are different faults: "--scale=" is a bad value, "--scale" at
  // the end is a missing one. A bare "--" is not reported itself; the word after it is.
  const TCase Cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"bogus"}, "unknown option 'bogus'"},
      {{"-f"}, "unknown option '-f'"},
      {{"--", "x"}, "unknown option 'x'"},
      {{"--scale", "0"}, "bad value for --scale: '0' (1 to 8, or auto)"},
      {{"--scale", "9"}, "bad value for --scale: '9' (1 to 8, or auto)"},
      {{"--scale", "x"}, "bad value for --scale: 'x' (1 to 8, or auto)"},
      {{"--scale", "2x"}, "bad value for --scale: '2x' (1 to 8, or auto)"},
      {{"--scale="}, "bad value for --scale: '' (1 to 8, or auto)"},
      {{"--scale"}, "missing value for --scale"},
      {{"--display", "0"}, "bad value for --display: '0' (a monitor's number, from 1)"},
      {{"--display", "-1"}, "bad value for --display: '-1' (a monitor's number, from 1)"},
      {{"--help=yes"}, "--help takes no value: '--help=yes'"},
      {{"--timing=1"}, "--timing takes no value: '--timing=1'"},
      {{"--fullscreen", "--window"}, "--fullscreen and --window contradict each other; use one"},
      {{"--window", "--desktop"}, "--desktop is a kind of full screen, not of --window"},
  };
  for (const TCase& C : Cases) {
    const TParsed P = Parse(C.Words);
    EXPECT_FALSE(P.Accepted) << C.Words[0];
    // The whole message is compared, so a change to its wording or to the allowed range has to be
    // made here too.
    EXPECT_EQ(P.Error, C.Error) << C.Words[0];
  }
}

TEST(Options, ADisplayIsRefusedOnlyWhereTheSystemHasNoSuchMonitor) {
  // With no display chosen there is nothing to refuse, even on a system that reports no monitors.
  TViewChoice View;
  EXPECT_EQ(DisplayRefusal(View, 0), "");
  View.Display = 0;
  EXPECT_EQ(DisplayRefusal(View, 1), "");
  View.Display = 1;
  // Index 1 is the second monitor, so one monitor is too few and two are enough. The message gives
  // the number as the user typed it, 2.
  EXPECT_EQ(DisplayRefusal(View, 1), "bad value for --display: '2' (this system has 1 monitor)");
  EXPECT_EQ(DisplayRefusal(View, 2), "");
  View.Display = 98;
  EXPECT_EQ(DisplayRefusal(View, 3), "bad value for --display: '99' (this system has 3 monitors)");
}
