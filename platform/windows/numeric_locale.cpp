// SPDX-License-Identifier: MIT
#include "platform/numeric_locale.h"

#include <windows.h>

// The user's regional settings, as the original read them, rather than the C library's locale,
// which Windows' C runtime does not take from them.
char DecimalSeparatorFromLocale() {
  wchar_t Separator[8] = {};
  const int Length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, Separator, 8);
  // Length counts the terminating zero. One character, the same in code page 1252 as in Unicode.
  if (Length != 2) return '.';
  const wchar_t Character = Separator[0];
  if (Character < 0x80 || (Character >= 0xA0 && Character <= 0xFF)) return static_cast<char>(Character);
  return '.';
}
