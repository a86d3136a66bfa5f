// SPDX-License-Identifier: MIT
// The display service's surfaces, as the frame cycle and the presentation use them. Every surface
// can be filled with one colour. The back buffer is also locked for direct access to its 32-bit
// pixels (TLockableSurface); the screen is also the target of BltFast, which copies a rectangle of
// a finished frame, given as a read-only view of its pixels (TScreenSurface). No operation reports
// an error except Lock, which returns false and delivers no pointer when the surface cannot be
// locked.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

struct TRect {
  int32_t Left, Top, Right, Bottom;  // Right and Bottom are exclusive.
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  int32_t Width, Height;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Size at Scale (a window's picture on a scaled desktop), each side rounded to the nearest.
inline TSize ScaledSize(TSize Size, double Scale) {
  return TSize{static_cast<int32_t>(std::llrint(Size.Width * Scale)),
               static_cast<int32_t>(std::llrint(Size.Height * Scale))};
}

// What a Lock delivers: the address of pixel (0, 0) and the distance between rows in bytes.
struct TSurfaceDesc {
  uint32_t* Surface = nullptr;
  int32_t Pitch = 0;
};

// Pixels to copy from: Width x Height words, rows PitchBytes apart from Pixels on.
struct TSurfaceView {
  const uint32_t* Pixels = nullptr;
  int32_t PitchBytes = 0;
  int32_t Width = 0, Height = 0;
  const uint32_t* Row(int32_t Y) const { return Pixels + static_cast<ptrdiff_t>(Y) * (PitchBytes / 4); }
};

class TDisplaySurface {
 public:
  virtual ~TDisplaySurface() = default;
  virtual void FillColor(uint32_t Color) = 0;
};

class TLockableSurface : public TDisplaySurface {
 public:
  virtual bool Lock(TSurfaceDesc& Desc) = 0;
  virtual void Unlock() = 0;
};

class TScreenSurface : public TDisplaySurface {
 public:
  // Copies Source's rectangle R 1:1 so that its top-left corner lands at (X, Y) on this surface.
  virtual void BltFast(int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) = 0;
};
