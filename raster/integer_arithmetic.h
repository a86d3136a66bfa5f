// SPDX-License-Identifier: MIT
// Integer arithmetic with the two behaviours the raster library needs: 32-bit operations that wrap
// silently (done in unsigned arithmetic, so they are defined), and checked operations that throw
// TIntegerOverflow ("Integer overflow") instead of wrapping. Header only; nothing allocates.
#pragma once

#include <cstdint>
#include <stdexcept>

struct TIntegerOverflow : std::overflow_error {
  TIntegerOverflow() : std::overflow_error("Integer overflow") {}
};

inline int32_t WrapAdd(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}
inline int32_t WrapSub(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) - static_cast<uint32_t>(B));
}
inline int32_t WrapMul(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) * static_cast<uint32_t>(B));
}
inline int32_t WrapNeg(int32_t A) { return static_cast<int32_t>(0u - static_cast<uint32_t>(A)); }
inline int32_t WrapAbs(int32_t A) { return A < 0 ? WrapNeg(A) : A; }
inline int32_t WrapShl(int32_t A, int Bits) { return static_cast<int32_t>(static_cast<uint32_t>(A) << Bits); }

inline int32_t CheckedAdd(int32_t A, int32_t B) {
  int32_t R;
  if (__builtin_add_overflow(A, B, &R)) throw TIntegerOverflow();
  return R;
}
inline int32_t CheckedSub(int32_t A, int32_t B) {
  int32_t R;
  if (__builtin_sub_overflow(A, B, &R)) throw TIntegerOverflow();
  return R;
}
inline int32_t CheckedMul(int32_t A, int32_t B) {
  int32_t R;
  if (__builtin_mul_overflow(A, B, &R)) throw TIntegerOverflow();
  return R;
}
inline int32_t CheckedNeg(int32_t A) { return CheckedSub(0, A); }
inline int32_t CheckedAbs(int32_t A) { return A < 0 ? CheckedNeg(A) : A; }
