// SPDX-License-Identifier: MIT
#include "tools/manual/manual_text.h"

#include <cctype>
#include <vector>

namespace {

// Fills a template line by line: ordinary lines are copied unchanged, and a line that is exactly a
// marker gives way to generated text. FillTemplate prepares both replacements before the walk, for
// troff through TroffSynopsis and TroffOptions, which escape through TroffText, and for plain text
// from the synopsis as given and OptionLines. WithLineEnds then fits each replacement to the line
// end of its marker.
constexpr std::string_view SynopsisMarker = "{{synopsis}}";
constexpr std::string_view OptionsMarker = "{{options}}";

// The help as one sentence: its lines joined, its first letter capitalised, a full stop after.
std::string Sentence(std::string_view Help) {
  std::string Out;
  for (const char C : Help) Out += C == '\n' ? ' ' : C;
  if (!Out.empty()) Out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Out[0])));
  // Only a full stop counts as an end, so help closing with ')' gets one too; empty help stays
  // empty.
  if (!Out.empty() && Out.back() != '.') Out += '.';
  return Out;
}

bool IsWordCharacter(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '-' || C == '_'; }

// A synopsis word's font: what is typed as it stands bold, what the user chooses (uppercase) italic.
std::string Styled(std::string_view Word) {
  // One lowercase letter makes the word bold: "--scale" is bold, "N" italic, and so is a word of
  // digits alone.
  bool Upper = true;
  for (const char C : Word) Upper = Upper && !std::islower(static_cast<unsigned char>(C));
  return (Upper ? "\\fI" : "\\fB") + TroffText(Word) + "\\fR";
}

// Text with its line ends made End.
std::string WithLineEnds(std::string_view Text, std::string_view End) {
  std::string Out;
  for (const char C : Text) {
    if (C == '\n')
      Out += End;
    else
      Out += C;
  }
  return Out;
}

}  // namespace

std::string TroffText(std::string_view Text) {
  std::string Out;
  // Text is taken to begin an output line, so a leading '.' or quote gets the zero-width "\&",
  // which prints nothing but stops troff reading a request.
  bool LineStart = true;
  for (const char C : Text) {
    if (LineStart && (C == '.' || C == '\'')) Out += "\\&";
    if (C == '-' || C == '\\')
      Out += C == '-' ? "\\-" : "\\e";
    else
      Out += C;
    LineStart = C == '\n';
  }
  return Out;
}

std::string TroffSynopsis(std::string_view Synopsis) {
  std::string Out;
  for (size_t At = 0; At < Synopsis.size();) {
    if (Synopsis[At] == '\n') {
      // A request must start its own line, hence the newline before ".br" as well as after it.
      Out += "\n.br\n";
      ++At;
    } else if (IsWordCharacter(Synopsis[At])) {
      size_t End = At;
      while (End < Synopsis.size() && IsWordCharacter(Synopsis[End])) ++End;
      // "[--scale N]" becomes "[\fB\-\-scale\fR \fIN\fR]": brackets and spaces fall between the
      // styled words and stay roman.
      Out += Styled(Synopsis.substr(At, End - At));
      At = End;
    } else {
      Out += Synopsis[At++];
    }
  }
  return Out + "\n";
}

std::string TroffOptions(std::span<const TOptionText> Options) {
  std::string Out;
  for (const TOptionText& Option : Options) {
    const std::string Name = TroffText(std::string("--") + Option.Name);
    Out += ".TP\n";
    // .BI joins its arguments without a space, so the value is quoted with a leading one: .BI
    // \-\-scale " N". A null Value marks an option that takes none.
    Out += Option.Value ? ".BI " + Name + " \" " + TroffText(Option.Value) + "\"\n" : ".B " + Name + "\n";
    Out += TroffText(Sentence(Option.Help)) + "\n";
    // More must not be null; an empty string adds no line.
    if (*Option.More) Out += TroffText(Option.More) + "\n";
  }
  return Out;
}

bool FillTemplate(std::string_view Template, TManualFormat Format, const TUsage& Usage,
                  std::span<const TOptionText> Options, std::string& Filled, std::string& Error) {
  const bool Troff = Format == TManualFormat::Troff;
  const std::string Synopsis = Troff ? TroffSynopsis(Usage.Synopsis) : std::string(Usage.Synopsis) + "\n";
  const std::string Listed = Troff ? TroffOptions(Options) : OptionLines(Options);
  bool SawSynopsis = false, SawOptions = false;
  Filled.clear();
  for (size_t Start = 0; Start < Template.size();) {
    const size_t Newline = Template.find('\n', Start);
    const size_t End = Newline == std::string_view::npos ? Template.size() : Newline + 1;
    std::string_view Line = Template.substr(Start, End - Start);
    // "\r\n" is tested first, since such a line also ends with '\n'.
    std::string_view Ending = Line.ends_with("\r\n") ? "\r\n" : Line.ends_with('\n') ? "\n" : "";
    const std::string_view Bare = Line.substr(0, Line.size() - Ending.size());
    // Set only after Bare is cut: a marker on an unterminated last line has no ending to strip,
    // but its replacement still needs line ends.
    if (Ending.empty()) Ending = "\n";
    if (Bare == SynopsisMarker) {
      Filled += WithLineEnds(Synopsis, Ending);
      SawSynopsis = true;
    } else if (Bare == OptionsMarker) {
      Filled += WithLineEnds(Listed, Ending);
      SawOptions = true;
    } else {
      Filled += Line;
    }
    Start = End;
  }
  // The README names no synopsis; every page lists the options.
  if (!SawOptions || (Troff && !SawSynopsis)) {
    // When both markers are absent, the options marker is the one named.
    Error = std::string("the template has no line ") + std::string(SawOptions ? SynopsisMarker : OptionsMarker);
    return false;
  }
  return true;
}
