// SPDX-License-Identifier: MIT
// The real type of the computations that the system does in 80-bit extended precision: the x87
// long double where the target has it (x86-64), plain double everywhere else (arm64, WebAssembly),
// whose long double is a 128-bit software type many times slower. Over the whole cycle the frames
// drawn with double equal the x87 ones. Defining VELKOR_EXTENDED_DOUBLE forces double on x86-64
// too, which checks that path without another machine.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#if LDBL_MANT_DIG == 64 && !defined(VELKOR_EXTENDED_DOUBLE)
#define VELKOR_EXTENDED_X87 1
using Extended = long double;
#else
using Extended = double;
#endif

// Rounds to nearest, ties to even (the default rounding mode), and keeps the low 32 bits of the
// 64-bit result, as an assignment of a rounded real to an Integer does. A NaN, an infinity or a
// value outside the 64-bit range gives what x86-64's conversion gives, 0x8000000000000000 (whose
// low bits are 0), on every target: others saturate instead.
template <class TReal>
inline int32_t LowWordOfRounded(TReal Value) {
#if defined(__x86_64__) || defined(__i386__)
  const int64_t Rounded = std::llrint(Value);
#else
  const int64_t Rounded = std::fabs(Value) < static_cast<TReal>(0x1p63) ? std::llrint(Value) : INT64_MIN;
#endif
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Rounded)));
}

inline int32_t RoundToInteger(Extended Value) { return LowWordOfRounded(Value); }

#ifdef VELKOR_EXTENDED_X87
// A Double rounds the same whichever width holds it; this spares the extended unit's slow path.
inline int32_t RoundToInteger(double Value) { return LowWordOfRounded(Value); }
#endif
