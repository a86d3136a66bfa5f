// SPDX-License-Identifier: MIT
#include "scene/random.h"

uint32_t RandSeed = 0;

namespace {

// Unsigned arithmetic wraps modulo 2^32, exactly the generator's step.
void NextSeed() { RandSeed = RandSeed * 0x08088405u + 1u; }

}  // namespace

double RandomReal() {
  NextSeed();
  return static_cast<double>(RandSeed) / 4294967296.0;
}

int32_t RandomInteger(int32_t Range) {
  NextSeed();
  const uint64_t Product = static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(Range);
  return static_cast<int32_t>(Product >> 32);
}
