// SPDX-License-Identifier: MIT
#include "platform/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <optional>

namespace {

// getopt_long's code of each long option: its place in the table, past every character, so that
// none can be taken for a letter.
constexpr int FirstCode = 256;

// The words as a C argument vector behind a stand-in for the program's name, and getopt's state
// made fresh, so that a process can parse more than once (the tests parse many times), and quiet
// (opterr 0: the refusals are ours) until the parse is over.
class TGetopt {
 public:
  TGetopt(const std::vector<std::string_view>& Words, std::span<const TOptionText> Options) : SavedOpterr_(opterr) {
    Words_.emplace_back("-");
    Words_.insert(Words_.end(), Words.begin(), Words.end());
    for (std::string& Word : Words_) Vector_.push_back(Word.data());
    Vector_.push_back(nullptr);
    // "-" hands back a word that is no option as code 1 (its word in optarg); ":" tells a missing
    // value apart from the other faults, where the C library does.
    Letters_ = "-:";
    for (size_t Index = 0; Index < Options.size(); ++Index) {
      const TOptionText& Option = Options[Index];
      if (Option.Letter != 0) Letters_ += Option.Letter;
      Long_.push_back(
          {Option.Name, Option.Value ? required_argument : no_argument, nullptr, FirstCode + static_cast<int>(Index)});
    }
    Long_.push_back({nullptr, 0, nullptr, 0});
    opterr = 0;
    optind = 0;  // glibc starts afresh
  }
  ~TGetopt() { opterr = SavedOpterr_; }
  TGetopt(const TGetopt&) = delete;
  TGetopt& operator=(const TGetopt&) = delete;

  // The next option's code, -1 after the last.
  int Next() {
    return getopt_long(static_cast<int>(Words_.size()), Vector_.data(), Letters_.c_str(), Long_.data(), nullptr);
  }
  // The word getopt stopped at, for a refusal.
  const std::string& Refused() const { return Words_[static_cast<size_t>(optind) - 1]; }
  // A word left after the options (after "--", which ends them): none is an option either.
  std::optional<std::string> Left() const {
    if (optind >= static_cast<int>(Words_.size())) return std::nullopt;
    return Words_[static_cast<size_t>(optind)];
  }

 private:
  std::vector<std::string> Words_;
  std::vector<char*> Vector_;
  std::string Letters_;
  std::vector<option> Long_;
  int SavedOpterr_;
};

std::string Unknown(std::string_view Word) { return "unknown option '" + std::string(Word) + "'"; }

// What getopt_long refused, in our words: Word is the word it stopped at, optopt the option's
// code, a letter, or 0 for a long option that is none. The C libraries disagree on the code for a
// value given to an option that takes none ('?' or ':'), so the option itself tells which fault it was.
std::string Refusal(std::string_view Word, std::span<const TOptionText> Options) {
  const int Index = optopt - FirstCode;
  if (Index >= 0 && Index < static_cast<int>(Options.size())) {
    const std::string Name = "--" + std::string(Options[static_cast<size_t>(Index)].Name);
    return Options[static_cast<size_t>(Index)].Value ? "missing value for " + Name
                                                     : Name + " takes no value: '" + std::string(Word) + "'";
  }
  if (optopt != 0) return Unknown("-" + std::string(1, static_cast<char>(optopt)));
  // getopt_long takes any unique start of a long option; the start of several is refused.
  if (!Word.starts_with("--")) return Unknown(Word);
  const std::string_view Typed = Word.substr(2, Word.find('=') - 2);
  std::vector<std::string> Candidates;
  for (const TOptionText& Option : Options)
    if (!Typed.empty() && std::string_view(Option.Name).starts_with(Typed)) Candidates.push_back(Option.Name);
  if (Candidates.size() < 2) return Unknown(Word);
  std::sort(Candidates.begin(), Candidates.end());
  std::string Listed;
  for (const std::string& Name : Candidates) Listed += (Listed.empty() ? "--" : ", --") + Name;
  return "ambiguous option '" + std::string(Word) + "' (" + Listed + ")";
}

// Text's lines, each after Indent but the first, which follows what is there already.
void AppendLines(std::string& Out, std::string_view Text, size_t Indent) {
  for (size_t Start = 0; Start <= Text.size();) {
    const size_t End = std::min(Text.find('\n', Start), Text.size());
    if (Start > 0) Out.append(Indent, ' ');
    Out.append(Text.substr(Start, End - Start));
    Out += '\n';
    Start = End + 1;
  }
}

}  // namespace

bool ParseWords(const std::vector<std::string_view>& Words, std::span<const TOptionText> Options,
                const TApplyOption& Apply, std::string& Error) {
  TGetopt Line(Words, Options);
  for (int Code = Line.Next(); Code != -1; Code = Line.Next()) {
    const std::string_view Value = optarg ? optarg : "";
    const auto Letter = std::find_if(Options.begin(), Options.end(),
                                     [Code](const TOptionText& O) { return O.Letter != 0 && O.Letter == Code; });
    const int Index = Letter != Options.end() ? static_cast<int>(Letter - Options.begin()) : Code - FirstCode;
    if (Code == 1) {
      Error = Unknown(Value);
      return false;
    }
    if (Index < 0 || Index >= static_cast<int>(Options.size())) {
      Error = Refusal(Line.Refused(), Options);
      return false;
    }
    if (!Apply(static_cast<size_t>(Index), Value, Error)) return false;
  }
  if (const auto Left = Line.Left()) {
    Error = Unknown(*Left);
    return false;
  }
  return true;
}

std::string OptionLines(std::span<const TOptionText> Options) {
  // The helps start in one column, after the longest option with its value.
  constexpr size_t Column = 19;
  std::string Out;
  for (const TOptionText& Option : Options) {
    std::string Words = std::string("  --") + Option.Name;
    if (Option.Value) Words += std::string(" ") + Option.Value;
    Out += Words;
    Out.append(Words.size() + 2 <= Column ? Column - Words.size() : 2, ' ');
    AppendLines(Out, Option.Help, Column);
  }
  return Out;
}

std::string UsageText(const TUsage& Usage, std::span<const TOptionText> Options) {
  // The synopsis's further lines start under the first's options, after the program's name.
  const std::string_view Synopsis = Usage.Synopsis;
  std::string Out = "Usage: ";
  AppendLines(Out, Synopsis, Out.size() + Synopsis.find(' ') + 1);
  return Out + Usage.Description + OptionLines(Options) + Usage.Notes;
}
