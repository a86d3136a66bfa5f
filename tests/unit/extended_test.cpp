// SPDX-License-Identifier: MIT
#include "raster/extended.h"

#include <gtest/gtest.h>

#include <limits>

// What an x86-64 build gives (the reference, which tests/e2e/arm64_test.sh holds an arm64 build to):
// round to nearest, ties to even, keep the low 32 bits; 0 where the conversion has no answer.
TEST(RoundToInteger, KeepsTheLowWordAndGivesZeroWhereTheConversionHasNoAnswer) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  const struct {
    double Value;
    int32_t Rounded;
  } Cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {2147483647.5, INT32_MIN},  // 2^31 wraps
      {4294967297.5, 2},
      {-4294967297.5, -2},
      {0x1p40 + 12345.5, 12346},
      {0x1p63, 0},  // just outside the 64-bit range
      {1e300, 0},
      {-1e300, 0},
      {Infinity, 0},
      {-Infinity, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(RoundToInteger(C.Value), C.Rounded) << C.Value;
    EXPECT_EQ(RoundToInteger(static_cast<Extended>(C.Value)), C.Rounded) << C.Value << " as Extended";
  }
}
