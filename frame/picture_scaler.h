// SPDX-License-Identifier: MIT
// The picture scaled onto an output as FitPicture says, in software and near the cost of writing
// the output once: the taps of every output column and row are worked out once per geometry; per
// frame each source row is scaled across once (TRowScaler, into a row of its own) and each output
// row is then a copy of such a row or, at an edge between two picture rows, a blend of two. Only the
// destination is written; the border is the caller's. Pixels are 32-bit words whose four bytes are
// scaled each on its own (any channel order), in fixed point, so every machine gives the same
// output. Nothing is allocated per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/picture_fit.h"
#include "frame/row_scaler.h"

class TPictureScaler {
 public:
  // Kernels: the rows' vector way (row_kernels.h; null: one pixel at a time).
  TPictureScaler(TSize Picture, const TPictureFit& Fit, const TRowKernels* Kernels = RowKernelsHere());

  // Source: the whole picture; Output: the output's pixel (0, 0). Pitches in bytes.
  void Scale(const uint32_t* Source, int32_t SourcePitchBytes, uint32_t* Output, int32_t OutputPitchBytes);

  // One output column's or row's source: the picture's pixel First, blended with First + 1 by
  // Weight / 256 (0: First alone).
  using TTap = TRowScaler::TTap;
  // The taps of an axis of Picture pixels shown over Destination pixels, scaled up by Prescale first.
  static std::vector<TTap> Taps(int32_t Picture, int32_t Destination, int32_t Prescale);

 private:
  const uint32_t* ScaledRow(const uint32_t* SourceRow, int32_t Row);

  TPictureFit Fit_;
  const TRowKernels* Kernels_;
  std::vector<TTap> Rows_;
  TRowScaler Columns_;
  // Two source rows scaled across: an edge between rows blends a row and the next.
  std::vector<uint32_t> Across_[2];
  int32_t AcrossRow_[2] = {-1, -1};
};
