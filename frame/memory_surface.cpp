// SPDX-License-Identifier: MIT
#include "frame/memory_surface.h"

#include <algorithm>
#include <cstring>

TMemorySurface::TMemorySurface(int32_t Width, int32_t Height, int32_t PitchBytes)
    : Width_(Width),
      Height_(Height),
      Pitch_(PitchBytes),
      Memory_(static_cast<size_t>(Height) * static_cast<size_t>(PitchBytes / 4), 0u) {}

void TMemorySurface::FillColor(uint32_t Color) {
  // Black, the colour of every frame's clear, is a plain memset: this is the per-frame floor.
  if (Color == 0) {
    std::memset(Memory_.data(), 0, Memory_.size() * sizeof(uint32_t));
    return;
  }
  for (int32_t Y = 0; Y < Height_; ++Y) std::fill_n(Row(Y), Width_, Color);
}

bool TMemorySurface::Lock(TSurfaceDesc& Desc) {
  if (FailNextLock_ || Locked_) {
    FailNextLock_ = false;
    return false;
  }
  Locked_ = true;
  Desc.Surface = Memory_.data();
  Desc.Pitch = Pitch_;
  return true;
}

void TMemorySurface::Unlock() { Locked_ = false; }
