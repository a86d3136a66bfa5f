// SPDX-License-Identifier: MIT
#include "tests/support/canvas.h"

#include "raster/dxtraktor.h"

// Fills all of Memory with Background and then clears only the view, so that GuardIntact can later
// find a stray write by its changed value.
TTestCanvas::TTestCanvas()
    : Memory(static_cast<size_t>(Pitch) * (Height + 2 * Guard), Background),
      Buffer(Memory.data() + static_cast<ptrdiff_t>(Guard) * Pitch + Guard) {
  // The pitch goes in as bytes: 840 pixels times 4 gives 3360.
  BuildRowOffsets(Pitch * 4);
  Clear();
}

void TTestCanvas::Clear(TPixel Colour) {
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) Buffer[Y * Pitch + X] = Colour;
}

std::set<std::pair<int32_t, int32_t>> TTestCanvas::PixelsNot(TPixel Colour) const {
  std::set<std::pair<int32_t, int32_t>> Found;
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X)
      if (At(X, Y) != Colour) Found.insert({X, Y});
  return Found;
}

bool TTestCanvas::GuardIntact() const {
  for (int32_t Row = 0; Row < Height + 2 * Guard; ++Row) {
    for (int32_t Column = 0; Column < Pitch; ++Column) {
      // Columns 16 to 815 are the view; the 24 after them, padding included, count as guard.
      const bool InView = Row >= Guard && Row < Guard + Height && Column >= Guard && Column < Guard + Width;
      if (!InView && Memory[static_cast<size_t>(Row) * Pitch + Column] != Background) return false;
    }
  }
  return true;
}
