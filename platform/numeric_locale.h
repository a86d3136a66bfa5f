// SPDX-License-Identifier: MIT
// The user's numeric locale, as the program and the capture tool read it once at start-up for the
// countdown's decimal separator. Needs no SDL, so the headless capture tool links it alone.
// Never fails: a locale that cannot be set, or whose separator is not one byte, gives '.'.
#pragma once

// The decimal point of the environment's LC_NUMERIC locale (LC_ALL, LC_NUMERIC, LANG). The
// process's own numeric locale is put back afterwards, so no other formatting changes.
char DecimalSeparatorFromLocale();
