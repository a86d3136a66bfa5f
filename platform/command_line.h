// SPDX-License-Identifier: MIT
// A program's command line, read by getopt_long over the program's own table of options: the one
// parse loop, the one wording of its refusals and the one layout of its usage, for the program and
// the capture tool (and the manual pages, made from the same tables). Long options, shortened while
// they stay unique, a value as the next word or after '='; a letter where the table gives one.
// Parsing never exits or prints: it returns false with a one-line reason naming the word. Both C
// libraries we build with (glibc, mingw-w64's) provide getopt_long; needs no SDL, so the headless
// capture tool links it too.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the usage and the manual say of one option.
struct TOptionText {
  const char* Name;   // after "--"
  const char* Value;  // the value as the usage names it ("N"); null for an option that takes none
  const char* Help;   // what it does, as the usage words it: lines apart by '\n', the first lowercase
  const char* More;   // what the manual adds, in sentences; may be empty
  char Letter;        // its one-letter form (-h), or 0
};

// One option of a program's table: its words, and what it sets (Text is the value, empty for an
// option that takes none; false with Error for a bad value).
template <typename TOptions>
struct TOptionSpec {
  const char* Name;
  const char* Value;
  bool (*Apply)(std::string_view Text, TOptions& Options, std::string& Error);
  const char* Help;
  const char* More = "";
  char Letter = 0;

  TOptionText Text() const { return {Name, Value, Help, More, Letter}; }
};

template <typename TOptions>
std::vector<TOptionText> OptionTexts(std::span<const TOptionSpec<TOptions>> Table) {
  std::vector<TOptionText> Texts;
  Texts.reserve(Table.size());
  for (const TOptionSpec<TOptions>& Spec : Table) Texts.push_back(Spec.Text());
  return Texts;
}

// The parse loop over the options' words, handing each option's place in Options and its value
// to Apply; false with Error at the first word refused.
using TApplyOption = std::function<bool(size_t Index, std::string_view Value, std::string& Error)>;
bool ParseWords(const std::vector<std::string_view>& Words, std::span<const TOptionText> Options,
                const TApplyOption& Apply, std::string& Error);

template <typename TOptions>
bool ParseCommandLine(const std::vector<std::string_view>& Words, std::span<const TOptionSpec<TOptions>> Table,
                      TOptions& Options, std::string& Error) {
  const std::vector<TOptionText> Texts = OptionTexts(Table);
  return ParseWords(
      Words, Texts,
      [&](size_t Index, std::string_view Value, std::string& Fault) {
        return Table[Index].Apply(Value, Options, Fault);
      },
      Error);
}

// A whole number From..To, nothing else (no sign for a positive one, no spaces, no fraction).
template <typename T>
bool ParseWholeNumber(std::string_view Text, T From, T To, T& Value) {
  const char* End = Text.data() + Text.size();
  T Parsed{};
  const auto [Stop, Code] = std::from_chars(Text.data(), End, Parsed);
  if (Text.empty() || Code != std::errc() || Stop != End || Parsed < From || Parsed > To) return false;
  Value = Parsed;
  return true;
}

// The usage a program's --help gives: "Usage: " and the synopsis, the description, each option
// ("  --scale N        " then its help, the help's further lines under the first), the notes.
struct TUsage {
  const char* Synopsis;     // the program's name and its words, lines apart by '\n'
  const char* Description;  // whole lines
  const char* Notes;        // whole lines, after the options
};
std::string UsageText(const TUsage& Usage, std::span<const TOptionText> Options);
// The options' part of it alone.
std::string OptionLines(std::span<const TOptionText> Options);
