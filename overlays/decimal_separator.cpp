// SPDX-License-Identifier: MIT
#include "overlays/decimal_separator.h"

namespace {

// Both have glyphs in the font; anything else would draw as a gap.
char Usable(char Separator) { return Separator == ',' ? ',' : '.'; }

char Separator = '.';

}  // namespace

void SetDecimalSeparator(char NewSeparator) { Separator = Usable(NewSeparator); }

char DecimalSeparator() { return Separator; }
