// SPDX-License-Identifier: MIT
#include "tools/manual/manual_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// One flag without a value and one option with a value, a line break in its help and a further
// sentence, so both formats meet each case: troff output joins the broken line and adds the
// sentence, while plain text keeps the break and leaves the sentence out.
const TOptionText Options[] = {
    {"fast", nullptr, "go fast", "", 0},
    {"size", "N", "the size, from\n1 to 8", "More is said here.", 0},
};
const TUsage ToolUsage{"tool [--fast] [--size N|auto]", "", ""};

// A refused template comes back as an empty string, whatever was filled so far; Error is only
// worth reading after that.
std::string Fill(std::string_view Template, TManualFormat Format, std::string& Error) {
  std::string Filled;
  return FillTemplate(Template, Format, ToolUsage, Options, Filled, Error) ? Filled : "";
}

}  // namespace

TEST(ManualText, EscapesWhatTroffWouldReadAsItsOwn) {
  EXPECT_EQ(TroffText("--scale a\\b"), "\\-\\-scale a\\eb");
  // A dot or apostrophe starts a troff request only at the beginning of a line, so those two get
  // the zero-width \& before them and the ones inside the last line stay bare.
  EXPECT_EQ(TroffText(".so /etc/passwd\n'x\nok. 'y"), "\\&.so /etc/passwd\n\\&'x\nok. 'y");
  // Capitals such as N are placeholders and turn italic, literal words turn bold, and the line
  // break becomes a .br request.
  EXPECT_EQ(TroffSynopsis("tool [--size N|auto]\n[--fast]"),
            "\\fBtool\\fR [\\fB\\-\\-size\\fR \\fIN\\fR|\\fBauto\\fR]\n.br\n[\\fB\\-\\-fast\\fR]\n");
}

TEST(ManualText, PutsTheOptionsInPlaceOfTheirMarkerWithItsLineEnds) {
  std::string Error;
  EXPECT_EQ(Fill(".SH SYNOPSIS\n{{synopsis}}\n.SH OPTIONS\n{{options}}\n.SH END\n", TManualFormat::Troff, Error),
            ".SH SYNOPSIS\n"
            "\\fBtool\\fR [\\fB\\-\\-fast\\fR] [\\fB\\-\\-size\\fR \\fIN\\fR|\\fBauto\\fR]\n"
            ".SH OPTIONS\n"
            ".TP\n.B \\-\\-fast\nGo fast.\n"
            ".TP\n.BI \\-\\-size \" N\"\nThe size, from 1 to 8.\nMore is said here.\n"
            ".SH END\n");
  // The Windows README: its CRLF throughout, a marker only where it is the whole line.
  EXPECT_EQ(Fill("Options\r\n{{options}}\r\nsay {{options}}\r\n", TManualFormat::Text, Error),
            "Options\r\n"
            "  --fast           go fast\r\n"
            "  --size N         the size, from\r\n"
            "                   1 to 8\r\n"
            "say {{options}}\r\n");
}

TEST(ManualText, RefusesATemplateWithoutItsMarkers) {
  std::string Error;
  EXPECT_EQ(Fill("{{synopsis}}\n", TManualFormat::Troff, Error), "");
  EXPECT_EQ(Error, "the template has no line {{options}}");
  EXPECT_EQ(Fill("{{options}}\n", TManualFormat::Troff, Error), "");
  EXPECT_EQ(Error, "the template has no line {{synopsis}}");
  // Plain text needs no synopsis marker, so the template refused above for troff is accepted here.
  EXPECT_NE(Fill("{{options}}\n", TManualFormat::Text, Error), "");
}

// The program's own table: every option is in its manual page and its usage.
TEST(ManualText, TheProgramsPageAndUsageNameEveryOption) {
  std::string Page, Error;
  const std::vector<TOptionText> Texts = OptionTexts(ProgramOptions());
  ASSERT_TRUE(FillTemplate("{{synopsis}}\n{{options}}\n", TManualFormat::Troff, ProgramUsage, Texts, Page, Error));
  for (const TOptionText& Option : Texts) {
    const std::string Name = TroffText(std::string("--") + Option.Name);
    // An option with a value is set with .BI and a flag with .B; the leading newline ties the
    // match to a request at the start of a line, not to the synopsis.
    EXPECT_NE(Page.find("\n.B" + std::string(Option.Value ? "I " : " ") + Name), std::string::npos) << Name;
    EXPECT_NE(Usage().find(std::string("  --") + Option.Name), std::string::npos) << Option.Name;
  }
}
