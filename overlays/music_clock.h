// SPDX-License-Identifier: MIT
// The music countdown in the top left corner: the remaining time N = Length - Position (ms) of the
// player, written by the pattern "#0:00.0": tenths rounded half away from zero, an integer part of
// at least three digits with a colon before its last two, then the decimal separator and the
// tenths digit ("1:23.5" for 123450 ms). The colon is only a literal, not minutes and seconds. A
// negative remainder (position past the length) gets a leading "-". No allocation: the text lives
// in a fixed buffer returned by value.
#pragma once

#include <cstdint>
#include <string_view>

#include "raster/traktor.h"

class TMusicPosition;

struct TCountdownText {
  char Chars[24];  // sign, up to 18 digits, colon, separator, tenths
  uint8_t Length;
  std::string_view View() const { return std::string_view(Chars, Length); }
};

TCountdownText FormatCountdown(int64_t RemainingMs, char Separator);

// Draws nothing without a player or while the player reports a length of 0. Reads Length for the
// test, then Length and Position for the text, with the separator of decimal_separator.h.
void DrawMusicClock(TMusicPosition* Player, TPixel* Buffer);
