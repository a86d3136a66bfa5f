// SPDX-License-Identifier: MIT
// Schedule keys from the frame counter. For counts of 0 and more these are the ordinary quotient and
// remainder; for negative counts (after the counter's wrap) they are floored, so every key stays
// inside its period and every window is reached.
#pragma once

#include <cstdint>

constexpr int32_t FrameKey(int32_t Frame, int32_t Period) {
  const int32_t Remainder = Frame % Period;
  return Remainder < 0 ? Remainder + Period : Remainder;
}

constexpr int32_t FrameQuotient(int32_t Frame, int32_t Divisor) {
  const int32_t Quotient = Frame / Divisor;
  return (Frame % Divisor < 0) ? Quotient - 1 : Quotient;
}
