// The real type of the computations that the system does in 80-bit extended precision. On x86-64
// Linux this is the x87 long double; a build for a target without it can choose another type here.
#pragma once

#include <cmath>
#include <cstdint>

#ifdef VELKOR_EXTENDED_IS_DOUBLE
using Extended = double;
#else
using Extended = long double;
#endif

// Rounds to nearest, ties to even (the default rounding mode), and keeps the low 32 bits of the
// 64-bit result, as an assignment of a rounded real to an Integer does.
inline int32_t RoundToInteger(Extended Value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::llrint(Value))));
}
