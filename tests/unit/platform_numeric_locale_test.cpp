// SPDX-License-Identifier: MIT
#include "platform/numeric_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

TEST(DecimalSeparatorFromLocale, ReadsTheEnvironmentAndRestoresTheProcessLocale) {
  const std::string Before = std::setlocale(LC_NUMERIC, nullptr);
  const char* Saved = std::getenv("LC_ALL");
  const std::string SavedValue = Saved ? Saved : "";

  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(DecimalSeparatorFromLocale(), '.');
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), Before);

  bool Tried = false;
  for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "sv_SE.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
    setenv("LC_ALL", Name, 1);
    if (std::setlocale(LC_NUMERIC, "") == nullptr) continue;
    std::setlocale(LC_NUMERIC, Before.c_str());
    EXPECT_EQ(DecimalSeparatorFromLocale(), ',') << Name;
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), Before);
    Tried = true;
    break;
  }
  if (Saved)
    setenv("LC_ALL", SavedValue.c_str(), 1);
  else
    unsetenv("LC_ALL");
  if (!Tried) GTEST_SKIP() << "no locale with a comma separator is installed";
}
