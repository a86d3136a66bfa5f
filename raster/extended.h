// The real type of the computations that the system does in 80-bit extended precision. On x86-64
// Linux this is the x87 long double. The web build chooses at build time: on wasm long double is a
// 128-bit software type, so it defines VELKOR_EXTENDED_DOUBLE for plain double (its frames equal
// the native ones over the whole cycle; web/CMakeLists.txt). The native build never defines it.
#pragma once

#include <cmath>
#include <cstdint>

#ifdef VELKOR_EXTENDED_DOUBLE
using Extended = double;
#else
using Extended = long double;
#endif

// Rounds to nearest, ties to even (the default rounding mode), and keeps the low 32 bits of the
// 64-bit result, as an assignment of a rounded real to an Integer does.
inline int32_t RoundToInteger(Extended Value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::llrint(Value))));
}

#ifndef VELKOR_EXTENDED_DOUBLE
// A Double rounds the same whichever width holds it; this spares the extended unit's slow path.
inline int32_t RoundToInteger(double Value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::llrint(Value))));
}
#endif
