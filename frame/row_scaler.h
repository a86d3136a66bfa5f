// SPDX-License-Identifier: MIT
// Rows of the scaled picture (TPictureScaler's steps). A picture row scaled across to an output row
// by its columns' taps: output pixel X is the picture's pixel First, blended with First + 1 by
// Weight / 256, each byte on its own and rounded; and output rows copied or blended from such rows.
// With a vector width (row_kernels.h) and where the row is not made narrower, that many output
// pixels are made at a time, their sources gathered by one permutation of neighbouring pixels;
// otherwise one at a time, run by run. Every way gives the same bytes. Nothing is allocated per row.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/row_kernels.h"

// The widest vector kernels this build and this processor have (null: one pixel at a time), which
// everything scales with unless told otherwise; and those of Lanes output pixels a block (16 or 8;
// 0 or a width not had here: null).
const TRowKernels* RowKernelsHere();
const TRowKernels* RowKernelsFor(int32_t Lanes);

class TRowScaler {
 public:
  static constexpr uint32_t WeightOne = 256;  // weights are in 256ths
  // Runs of at most this many output pixels are written in one go (scales up to 4).
  static constexpr int32_t ShortRun = 4;

  struct TTap {
    int32_t First = 0;
    uint32_t Weight = 0;  // of First + 1, in 256ths; 0: First alone
    friend bool operator==(const TTap&, const TTap&) = default;
  };

  // Taps: one per output pixel, of a row of SourceWidth pixels; Kernels: the vector way to take
  // (null: one pixel at a time; the tests take each).
  TRowScaler(const std::vector<TTap>& Taps, int32_t SourceWidth, const TRowKernels* Kernels = RowKernelsHere());

  int32_t Width() const { return Width_; }
  // Output has room for this many pixels: the last short run may write past Width().
  int32_t OutputRoom() const { return Width_ + ShortRun - 1; }
  void Scale(const uint32_t* Source, uint32_t* Output) const;

 private:
  int32_t Width_ = 0;
  // The taps run-length coded: Count output pixels in a row of the same tap (a picture pixel shown
  // whole over a few output pixels, then the one mixed with the next).
  struct TRun {
    TTap Tap;
    int32_t Count = 0;
  };
  std::vector<TRun> Runs_;
  std::vector<TTap> Taps_;
  // The vector way (null: not taken): per block the first source pixel, the sources' places after
  // it, and the weights as the 16-bit lanes of the blend want them, each block's after the one
  // before. The blocks end before one would read past the row's end; the pixels after them, from
  // TailStart_, are made one at a time.
  const TRowKernels* Kernels_ = nullptr;
  std::vector<int32_t> Bases_, Places_;
  std::vector<uint16_t> WeightsLow_, WeightsHigh_;
  int32_t TailStart_ = 0;
};

// Output rows: two rows blended, B by Weight / 256 (below 256), byte by byte and rounded as
// TRowScaler blends; a row copied. With vector kernels they are stored past the caches, and
// FinishRows with the same kernels must follow the last before anyone else reads them.
void BlendRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Out, int32_t Pixels,
               const TRowKernels* Kernels = RowKernelsHere());
void CopyRow(const uint32_t* From, uint32_t* Out, int32_t Pixels, const TRowKernels* Kernels = RowKernelsHere());
void FinishRows(const TRowKernels* Kernels = RowKernelsHere());
