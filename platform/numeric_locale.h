// SPDX-License-Identifier: MIT
// The user's numeric locale, as the program and the capture tool read it once at start-up for the
// countdown's decimal separator. Needs no SDL, so the headless capture tool links it alone.
// Never fails: a locale that cannot be set, or whose separator is not one byte, gives '.'.
#pragma once

// The user's decimal point. On Linux that of the environment's numeric locale (LC_ALL, LC_NUMERIC,
// LANG), with the process's own numeric locale put back afterwards, so no other formatting changes;
// on Windows that of the user's regional settings, as the original read it (the C runtime's locale
// does not follow them). Only a separator of one byte (in code page 1252 on Windows) is taken.
char DecimalSeparatorFromLocale();
