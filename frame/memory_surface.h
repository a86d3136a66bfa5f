// SPDX-License-Identifier: MIT
// An off-screen surface in ordinary memory, 32 bits a pixel, with any pitch of at least 4 * width
// bytes (a padded pitch proves that drawing honours the row table). The back buffer of the program,
// the capture tool and the web page. Its memory is allocated once, at construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/display_surface.h"

class TMemorySurface final : public TLockableSurface {
 public:
  TMemorySurface(int32_t Width, int32_t Height, int32_t PitchBytes);
  TMemorySurface(int32_t Width, int32_t Height) : TMemorySurface(Width, Height, Width * 4) {}

  void FillColor(uint32_t Color) override;
  bool Lock(TSurfaceDesc& Desc) override;
  void Unlock() override;

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  int32_t PitchBytes() const { return Pitch_; }
  bool Locked() const { return Locked_; }
  const uint32_t* Row(int32_t Y) const { return Memory_.data() + static_cast<std::size_t>(Y) * (Pitch_ / 4); }
  uint32_t* Row(int32_t Y) { return Memory_.data() + static_cast<std::size_t>(Y) * (Pitch_ / 4); }
  uint32_t PixelAt(int32_t X, int32_t Y) const { return Row(Y)[X]; }
  // Its pixels as a source for BltFast.
  TSurfaceView View() const { return TSurfaceView{Memory_.data(), Pitch_, Width_, Height_}; }

  // Makes the next Lock fail, as a display service does after discarding a surface's memory.
  void FailNextLock() { FailNextLock_ = true; }

 private:
  int32_t Width_, Height_, Pitch_;
  std::vector<uint32_t> Memory_;
  bool Locked_ = false;
  bool FailNextLock_ = false;
};
