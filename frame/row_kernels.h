// SPDX-License-Identifier: MIT
// The row scaler's vector kernels, one table per width: sixteen output pixels at a time (AVX-512)
// and eight (AVX2). Each width is a unit of its own, compiled for its instruction set alone, so
// that no other code is, and says itself whether this processor runs it; RowKernels16 and
// RowKernels8 answer null for a width this build lacks.
// The kernels do whole blocks only; the scaler makes the pixels before and after them one by one.
#pragma once

#include <cstddef>
#include <cstdint>

struct TRowKernels {
  int32_t Lanes;  // output pixels a block
  // Count blocks: block I's output pixel J is Source[Bases[I] + Places[I * Lanes + J]] blended with
  // its right neighbour by the weights as the 16-bit lanes want them (TRowScaler lays them out).
  void (*ScaleBlocks)(const int32_t* Bases, const int32_t* Places, const uint16_t* Low, const uint16_t* High,
                      size_t Count, const uint32_t* Source, uint32_t* Output);
  // Blocks of two rows blended, B by Weight / 256, and of a row copied, into an Out aligned to a
  // block's bytes; stored past the caches.
  void (*BlendRows)(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, size_t Blocks);
  void (*CopyRow)(const uint32_t* From, uint32_t* Out, size_t Blocks);
  // Whether this processor has the width's instructions.
  bool (*Usable)();
  // Makes the streamed stores seen by others: after the last block, before anyone reads the rows.
  void (*Finish)();
};

// The kernels of each width this build has, whatever the processor (null where it has none).
const TRowKernels* RowKernels16();
const TRowKernels* RowKernels8();
