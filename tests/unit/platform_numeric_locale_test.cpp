// SPDX-License-Identifier: MIT
#include "platform/numeric_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Restores an environment variable as the test found it.
class TSavedVariable {
 public:
  explicit TSavedVariable(const char* AName) : Name(AName) {
    const char* Value = std::getenv(Name);
    Was = Value != nullptr;
    if (Was) Saved = Value;
  }
  ~TSavedVariable() {
    if (Was)
      setenv(Name, Saved.c_str(), 1);
    else
      unsetenv(Name);
  }
  TSavedVariable(const TSavedVariable&) = delete;
  TSavedVariable& operator=(const TSavedVariable&) = delete;

 private:
  const char* Name;
  bool Was = false;
  std::string Saved;
};

// Machines often have only C and English installed; glibc reads LOCPATH on every setlocale, so a
// German locale compiled into a scratch folder serves as well as an installed one.
bool CompileGermanLocale(const std::filesystem::path& Folder) {
  std::filesystem::create_directories(Folder);
  const std::string Command = "localedef -i de_DE -f UTF-8 '" + (Folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  std::system(Command.c_str());  // warnings give a non-zero status with a usable locale
  return std::filesystem::exists(Folder / "de_DE.UTF-8" / "LC_NUMERIC");
}

}  // namespace

TEST(DecimalSeparatorFromLocale, ReadsTheEnvironmentAndRestoresTheProcessLocale) {
  const std::string Before = std::setlocale(LC_NUMERIC, nullptr);
  const TSavedVariable SavedAll("LC_ALL");
  const TSavedVariable SavedPath("LOCPATH");

  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(DecimalSeparatorFromLocale(), '.');
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), Before);

  const auto Scratch = std::filesystem::path(testing::TempDir()) / ("velkor-locales-" + std::to_string(getpid()));
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  if (std::setlocale(LC_NUMERIC, "") == nullptr) {
    if (!CompileGermanLocale(Scratch)) {
      std::filesystem::remove_all(Scratch);
      GTEST_SKIP() << "localedef cannot make a German locale";
    }
    setenv("LOCPATH", Scratch.c_str(), 1);
  }
  std::setlocale(LC_NUMERIC, Before.c_str());
  EXPECT_EQ(DecimalSeparatorFromLocale(), ',');
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), Before);
  std::filesystem::remove_all(Scratch);
}
