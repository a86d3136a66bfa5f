// SPDX-License-Identifier: MIT
// A command line as getopt_long reads it, for the program's and the capture tool's options: the
// words as a C argument vector with the program's name first, and getopt's state made fresh, so a
// parser can run more than once in a process (the tests parse many times), and quiet (opterr 0:
// callers word their own refusals) until the parse is over. Both C libraries we build with (glibc,
// mingw-w64's) provide getopt_long; needs no SDL, so the headless capture tool includes it too.
#pragma once

#include <getopt.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TCommandLine {
 public:
  TCommandLine(const char* Program, const std::vector<std::string_view>& Arguments) : SavedOpterr_(opterr) {
    Words_.emplace_back(Program);
    Words_.insert(Words_.end(), Arguments.begin(), Arguments.end());
    for (std::string& Word : Words_) Vector_.push_back(Word.data());
    Vector_.push_back(nullptr);
    opterr = 0;
    optind = 0;  // glibc starts afresh
  }
  ~TCommandLine() { opterr = SavedOpterr_; }
  TCommandLine(const TCommandLine&) = delete;
  TCommandLine& operator=(const TCommandLine&) = delete;

  // The next option's code, -1 after the last. Before Short: "-" hands back a word that is no option
  // as code 1 (its word in optarg), ":" tells a missing value apart from the other faults.
  int Next(const std::string& Short, const option* Long) {
    const std::string Codes = "-:" + Short;
    return getopt_long(static_cast<int>(Words_.size()), Vector_.data(), Codes.c_str(), Long, nullptr);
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
  int SavedOpterr_;
};
