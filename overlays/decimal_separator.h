// SPDX-License-Identifier: MIT
// The decimal separator of the music countdown, given as data: the program and the capture tool
// set it from the user's locale before their first frame (platform/numeric_locale.h), the web page
// from the browser's. The frame path only reads the stored character. Until it is set, and for
// any separator that is not "." or ",", the countdown uses ".".
#pragma once

void SetDecimalSeparator(char Separator);
char DecimalSeparator();
