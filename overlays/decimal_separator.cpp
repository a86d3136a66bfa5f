#include "overlays/decimal_separator.h"

#include <clocale>
#include <cstring>
#include <string>

namespace {

// Both have glyphs in the font; anything else would draw as a gap.
char Usable(char Separator) { return Separator == ',' ? ',' : '.'; }

char Separator = '.';

}  // namespace

void SetDecimalSeparator(char NewSeparator) { Separator = Usable(NewSeparator); }

char DecimalSeparator() { return Separator; }

char DecimalSeparatorFromLocale() {
  const char* Current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string Saved = Current != nullptr ? Current : "C";
  char Result = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* Point = std::localeconv()->decimal_point;
    if (Point != nullptr && std::strlen(Point) == 1) Result = Usable(Point[0]);
  }
  std::setlocale(LC_NUMERIC, Saved.c_str());
  return Result;
}
