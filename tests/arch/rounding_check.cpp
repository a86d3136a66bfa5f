// SPDX-License-Identifier: MIT
// Prints what RoundToInteger gives for inputs where targets differ (NaN, infinities, values beyond
// the 64-bit range, exact halves), one line each, so that the output of an x86-64 build and of an
// arm64 build can be compared; the x86-64 values are the reference (and a unit test holds them).
// Built and run by tests/e2e/arm64_test.sh, natively and under qemu.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "raster/extended.h"

int main() {
  const double Inputs[] = {0.5,
                           1.5,
                           2.5,
                           -0.5,
                           -2.5,
                           2147483647.5,
                           2147483648.0,
                           4294967297.5,
                           -4294967297.5,
                           9007199254740993.0,
                           0x1p40 + 12345.5,
                           0x1p62,
                           0x1p63,
                           -0x1p63,
                           0x1p64,
                           -0x1p64,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN()};
  for (const double Input : Inputs)
    std::printf("%a %" PRId32 " %" PRId32 "\n", Input, RoundToInteger(Input),
                RoundToInteger(static_cast<Extended>(Input)));
  return 0;
}
