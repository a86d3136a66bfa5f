// SPDX-License-Identifier: MIT
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TPicks {
  bool Quick = false;
  std::string Name;
};

// Serves both --quick and --quiet, so Quick shows that one of them was read but not which.
bool SetQuick(std::string_view /*Text*/, TPicks& Picks, std::string& /*Error*/) {
  Picks.Quick = true;
  return true;
}

// The text "bad" makes the setter itself refuse, which lets a test check that its message reaches
// the caller unchanged.
bool SetName(std::string_view Text, TPicks& Picks, std::string& Error) {
  if (Text == "bad") {
    Error = "bad name";
    return false;
  }
  Picks.Name = Text;
  return true;
}

// The first two names share "qui" so that a shortened option can be ambiguous: "--quic" is the
// shortest start that picks --quick. A null value name marks an option that takes no value, and
// only --quick has a letter.
constexpr TOptionSpec<TPicks> Table[] = {
    {"quick", nullptr, SetQuick, "go quickly", "", 'q'},
    {"quiet", nullptr, SetQuick, "say nothing"},
    {"name", "NAME", SetName, "the name, which\nmay be long"},
    {"a-very-long-option", "VALUE", SetName, "longer than the column"},
};

// Folds the result into one string: empty for success, otherwise the error. A refusal that left
// Error empty would therefore pass for success.
std::string Parse(const std::vector<std::string_view>& Words, TPicks& Picks) {
  std::string Error;
  return ParseCommandLine<TPicks>(Words, Table, Picks, Error) ? "" : Error;
}

}  // namespace

TEST(CommandLine, ReadsLettersValuesAndUniqueStarts) {
  TPicks Picks;
  // "na" starts only one name in the table, and the value begins after the first '=', so the
  // second one stays part of "x=y".
  EXPECT_EQ(Parse({"-q", "--na=x=y"}, Picks), "");
  EXPECT_TRUE(Picks.Quick);
  EXPECT_EQ(Picks.Name, "x=y");
  TPicks Spaced;
  EXPECT_EQ(Parse({"--quic", "--name", "-q"}, Spaced), "");  // a value may look like an option
  EXPECT_EQ(Spaced.Name, "-q");
}

TEST(CommandLine, WordsEveryRefusalOnceForBothPrograms) {
  const struct {
    std::vector<std::string_view> Words;
    const char* Error;
  } Cases[] = {
      {{"--qui"}, "ambiguous option '--qui' (--quick, --quiet)"},
      {{"--qu=1"}, "ambiguous option '--qu=1' (--quick, --quiet)"},
      {{"--name"}, "missing value for --name"},
      {{"--quiet=1"}, "--quiet takes no value: '--quiet=1'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--nope"}, "unknown option '--nope'"},
      {{"word"}, "unknown option 'word'"},
      {{"--", "--quiet"}, "unknown option '--quiet'"},
      {{"--name", "bad"}, "bad name"},
  };
  for (const auto& C : Cases) {
    // Fresh for each case, so nothing set by an earlier one carries over.
    TPicks Picks;
    EXPECT_EQ(Parse(C.Words, Picks), C.Error) << C.Words.front();
  }
}

TEST(CommandLine, LaysOutTheUsageInOneColumn) {
  const TUsage Usage{"tool [--quick] [--name NAME]\n[--a-very-long-option VALUE]", "Does things.\n", "Notes.\n"};
  // The help starts at column 19: "  --name NAME" takes 13 characters and gets 6 spaces. The long
  // option takes 28, so its help follows after two spaces instead. A second help line is indented
  // by the same 19, and a second synopsis line by 12, the length of "Usage: tool ".
  EXPECT_EQ(UsageText(Usage, OptionTexts<TPicks>(Table)),
            "Usage: tool [--quick] [--name NAME]\n"
            "            [--a-very-long-option VALUE]\n"
            "Does things.\n"
            "  --quick          go quickly\n"
            "  --quiet          say nothing\n"
            "  --name NAME      the name, which\n"
            "                   may be long\n"
            "  --a-very-long-option VALUE  longer than the column\n"
            "Notes.\n");
}
