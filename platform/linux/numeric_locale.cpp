// SPDX-License-Identifier: MIT
#include "platform/numeric_locale.h"

#include <clocale>
#include <cstring>
#include <string>

// Switches the process's LC_NUMERIC to the user's to read its decimal separator, then back; a
// separator longer than one byte leaves '.'.
char DecimalSeparatorFromLocale() {
  const char* Current = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, since the next setlocale may overwrite the string.
  const std::string Saved = Current != nullptr ? Current : "C";
  char Result = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* Point = std::localeconv()->decimal_point;
    if (Point != nullptr && std::strlen(Point) == 1) Result = Point[0];
  }
  std::setlocale(LC_NUMERIC, Saved.c_str());
  return Result;
}
