// SPDX-License-Identifier: MIT
// The row kernels written once over a vector width: included by each width's unit after its
// instructions (TWide: the vector type, its lane count, a handful of operations on 16-bit lanes and
// whether the processor has them), so that each is compiled for that width's instruction set. A block's sources and
// their right neighbours are picked out of neighbouring pixels by one permutation each, then blended in 16-bit lanes as
// A * 256 + (B - A) * Weight + 128: modulo 2^16 that is A * (256 - Weight) + B * Weight + 128, which
// never leaves 16 bits, so the bytes are those of the one-at-a-time blend. Per 128-bit lane the low
// half holds the lane's pixels 0 and 1, the high half 2 and 3. Output rows are streamed past the
// caches: nothing here reads them again, and the presented surface is read by another process or
// device, so the caches keep our own rows and memory sees one write per pixel.
#pragma once

#include <immintrin.h>

#include "frame/row_kernels.h"

namespace wide_rows {

// 16-bit lanes A and B blended, B by Weight / 256: (A * 256 + (B - A) * Weight + 128) / 256.
template <typename TWide>
typename TWide::TVector Blend(typename TWide::TVector A, typename TWide::TVector B, typename TWide::TVector Weight) {
  const auto Sum = TWide::Add(TWide::ByteUp(A), TWide::Multiply(TWide::Subtract(B, A), Weight));
  return TWide::ByteDown(TWide::Add(Sum, TWide::Words(128)));
}

template <typename TWide>
typename TWide::TVector BlendPixels(typename TWide::TVector A, typename TWide::TVector B, typename TWide::TVector Low,
                                    typename TWide::TVector High) {
  return TWide::Pack(Blend<TWide>(TWide::BytesLow(A), TWide::BytesLow(B), Low),
                     Blend<TWide>(TWide::BytesHigh(A), TWide::BytesHigh(B), High));
}

template <typename TWide>
void ScaleBlocks(const int32_t* Bases, const int32_t* Places, const uint16_t* Low, const uint16_t* High, size_t Count,
                 const uint32_t* Source, uint32_t* Output) {
  constexpr size_t Lanes = TWide::Lanes;
  for (size_t Block = 0; Block < Count; ++Block) {
    const auto Where = TWide::Load(Places + Block * Lanes);
    const uint32_t* From = Source + Bases[Block];
    const auto A = TWide::Gather(TWide::Load(From), Where);
    const auto B = TWide::Gather(TWide::Load(From + 1), Where);
    TWide::Store(Output + Block * Lanes,
                 BlendPixels<TWide>(A, B, TWide::Load(Low + Block * Lanes * 2), TWide::Load(High + Block * Lanes * 2)));
  }
}

template <typename TWide>
void BlendRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, size_t Blocks) {
  constexpr size_t Lanes = TWide::Lanes;
  const auto Weights = TWide::Words(static_cast<uint16_t>(Weight));
  for (size_t X = 0; X < Blocks * Lanes; X += Lanes)
    TWide::Stream(Out + X, BlendPixels<TWide>(TWide::Load(A + X), TWide::Load(B + X), Weights, Weights));
}

template <typename TWide>
void CopyRow(const uint32_t* From, uint32_t* Out, size_t Blocks) {
  constexpr size_t Lanes = TWide::Lanes;
  for (size_t X = 0; X < Blocks * Lanes; X += Lanes) TWide::Stream(Out + X, TWide::Load(From + X));
}

template <typename TWide>
bool Usable() {
  // Asked before main, maybe before the compiler's own start-up code has asked.
  __builtin_cpu_init();
  return TWide::Usable();
}

inline void Finish() { _mm_sfence(); }

template <typename TWide>
const TRowKernels* Kernels() {
  static constexpr TRowKernels Table{TWide::Lanes,   ScaleBlocks<TWide>, BlendRows<TWide>,
                                     CopyRow<TWide>, Usable<TWide>,      Finish};
  return &Table;
}

}  // namespace wide_rows
