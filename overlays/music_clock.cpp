// SPDX-License-Identifier: MIT
#include "overlays/music_clock.h"

#include "font/polychar.h"
#include "overlays/decimal_separator.h"
#include "overlays/music_position.h"

// Turns the player's remaining milliseconds into a short text in a fixed buffer and draws it.
// Rounding happens once, on the magnitude in tenths, so a carry reaches the whole part by itself:
// 59960 ms becomes 600 tenths and reads "0:60.0".
TCountdownText FormatCountdown(int64_t RemainingMs, char Separator) {
  // In unsigned arithmetic so that every int64 value, the most negative included, is in range.
  const bool Negative = RemainingMs < 0;
  const uint64_t Magnitude = Negative ? 0 - static_cast<uint64_t>(RemainingMs) : static_cast<uint64_t>(RemainingMs);
  const uint64_t Tenths = Magnitude / 100 + (Magnitude % 100 >= 50 ? 1 : 0);
  uint64_t Whole = Tenths / 10;

  char Digits[20];
  int DigitCount = 0;
  // Least significant digit first; running to three digits gives the colon a digit on its left
  // even for 0.
  do {
    Digits[DigitCount++] = static_cast<char>('0' + Whole % 10);
    Whole /= 10;
  } while (Whole != 0 || DigitCount < 3);

  TCountdownText Text{};
  uint8_t At = 0;
  // Tested after rounding, so -49 ms reads "0:00.0" without a sign.
  if (Negative && Tenths != 0) Text.Chars[At++] = '-';
  for (int I = DigitCount - 1; I >= 0; --I) {
    Text.Chars[At++] = Digits[I];
    if (I == 2) Text.Chars[At++] = ':';
  }
  Text.Chars[At++] = Separator;
  Text.Chars[At++] = static_cast<char>('0' + Tenths % 10);
  Text.Length = At;
  return Text;
}

void DrawMusicClock(TMusicPosition* Player, TPixel* Buffer) {
  if (Player == nullptr || Player->Length() == 0) return;
  const int64_t Length = Player->Length();
  // Length is already 64 bits wide, so this subtraction cannot overflow.
  const int64_t Remaining = Length - Player->Position();
  const TCountdownText Text = FormatCountdown(Remaining, DecimalSeparator());
  DrawString(2, 12, Text.View(), 10, 15, 0xFFFFFF, Buffer);
}
