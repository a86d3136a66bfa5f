// SPDX-License-Identifier: MIT
// The system's only random generator: a 32-bit linear congruential seed that starts at 0 and is
// never seeded from anything, so every run draws the same sequence. Only the fountain draws from it.
#pragma once

#include <cstdint>

// The generator's state; 0 at program start. Tests may set it back.
extern uint32_t RandSeed;

// Advances the seed and returns seed / 2^32: a value in [0, 1) with 32 significant bits.
double RandomReal();

// Advances the seed and returns floor(seed * Range / 2^32): a value from 0 to Range - 1.
int32_t RandomInteger(int32_t Range);
