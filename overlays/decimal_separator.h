// The decimal separator of the music countdown: the user's numeric locale, read once at start-up.
// The frame path only reads the stored character; the program and the capture tool call
// SetDecimalSeparator(DecimalSeparatorFromLocale()) before their first frame. Until then, and for
// any separator that is not a single "." or ",", the countdown uses ".".
#pragma once

void SetDecimalSeparator(char Separator);
char DecimalSeparator();

// Queries the environment's LC_NUMERIC locale and restores the process's numeric locale afterwards,
// so that no other formatting of the program changes. Not for the frame path.
char DecimalSeparatorFromLocale();
