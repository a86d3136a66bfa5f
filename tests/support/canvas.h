// SPDX-License-Identifier: MIT
// A small frame buffer for drawing tests: a back buffer with a padded pitch (so code that ignores
// the row table fails), a guard band of rows and columns around the 800 x 600 view that must stay
// untouched, and helpers to list the pixels a drawing stored.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "raster/traktor.h"

struct TTestCanvas {
  static constexpr int32_t Width = 800;
  static constexpr int32_t Height = 600;
  static constexpr int32_t Guard = 16;                     // rows above and below, columns on each side
  static constexpr int32_t Pitch = Width + 2 * Guard + 8;  // in pixels; deliberately not 800
  static constexpr TPixel Background = 0xA5A5A5A5u;        // not a colour any layer draws

  std::vector<TPixel> Memory;
  TPixel* Buffer;  // pixel (0, 0) of the view

  // Builds the row table for this canvas's pitch (entries are always rebuilt, RowsPending is reset).
  TTestCanvas();

  TPixel At(int32_t X, int32_t Y) const { return Buffer[Y * Pitch + X]; }
  void Clear(TPixel Colour = 0);
  // Every view pixel that differs from Colour.
  std::set<std::pair<int32_t, int32_t>> PixelsNot(TPixel Colour = 0) const;
  // True when nothing outside the view was written.
  bool GuardIntact() const;
};

using TPoints = std::set<std::pair<int32_t, int32_t>>;
