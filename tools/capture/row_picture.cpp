// SPDX-License-Identifier: MIT
#include "tools/capture/row_picture.h"

#include <algorithm>

#include "frame/picture_scaler.h"
#include "raster/view_size.h"

// Widens each frame row once and shows it several times by naming it repeatedly in a list of
// parts. The constructor builds that list for good, with pointers into Rows_ and Black_, so
// neither vector may be resized afterwards. Scale then only replaces the pixels those pointers
// lead to.
TRowPicture::TRowPicture(const TOutputGeometry& Geometry, const TRowKernels* Kernels)
    : Width_(Geometry.Width),
      Left_(Geometry.Left),
      Columns_(TPictureScaler::Taps(ViewWidth, ViewWidth * Geometry.Scale, Geometry.Scale), ViewWidth, Kernels),
      Rows_(static_cast<size_t>(Geometry.Width) * ViewHeight + TRowScaler::ShortRun - 1, 0),
      Black_(static_cast<size_t>(Geometry.Width), 0) {
  const size_t RowBytes = static_cast<size_t>(Width_) * 4;
  for (int32_t Y = 0; Y < Geometry.Height; ++Y) {
    const int32_t Row = Y - Geometry.Top;
    const bool Shown = Row >= 0 && Row < ViewHeight * Geometry.Scale;
    uint32_t* From = Shown ? RowAt(Row / Geometry.Scale) : Black_.data();
    Parts_.push_back(iovec{From, RowBytes});
  }
}

void TRowPicture::Scale(const TMemorySurface& Frame) {
  for (int32_t Row = 0; Row < ViewHeight; ++Row) {
    uint32_t* Out = RowAt(Row) + Left_;
    Columns_.Scale(Frame.Row(Row), Out);
    // The last run may have been written past the frame's width, into the border.
    const int32_t Right = Left_ + Columns_.Width();
    std::fill(RowAt(Row) + Right, RowAt(Row) + std::min(Width_, Right + TRowScaler::ShortRun - 1), 0u);
  }
}
