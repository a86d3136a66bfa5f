// SPDX-License-Identifier: MIT
// A picture for ffmpeg as the parts of one gathered write: each frame row is scaled across once,
// into an output row with its border, and the parts name that row as often as the scale shows it,
// and a black row for the border above and below; so only a frame row's worth of each block row is
// written. Nothing here fails.
#pragma once

#include <sys/uio.h>

#include <cstdint>
#include <vector>

#include "frame/memory_surface.h"
#include "frame/row_scaler.h"
#include "tools/scaling/frame_scaling.h"

class TRowPicture {
 public:
  // Kernels: the rows' vector way (null: one pixel at a time; the tests take each).
  explicit TRowPicture(const TOutputGeometry& Geometry, const TRowKernels* Kernels = RowKernelsHere());
  // The parts point into the object.
  TRowPicture(const TRowPicture&) = delete;
  TRowPicture& operator=(const TRowPicture&) = delete;

  // Frame's rows scaled across (the border left black).
  void Scale(const TMemorySurface& Frame);
  const std::vector<iovec>& Parts() const { return Parts_; }

 private:
  uint32_t* RowAt(int32_t Row) { return Rows_.data() + static_cast<size_t>(Row) * static_cast<size_t>(Width_); }

  int32_t Width_, Left_;
  TRowScaler Columns_;
  // One output row per frame row, and room for the last run's excess past the last.
  std::vector<uint32_t> Rows_;
  std::vector<uint32_t> Black_;  // a border row, above and below the frame
  std::vector<iovec> Parts_;
};
