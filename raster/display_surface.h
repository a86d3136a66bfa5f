// The display service that the frame cycle draws through: a surface that can be filled with one
// colour, locked for direct access to its 32-bit pixels, and copied from with BltFast. Two
// implementations: TMemorySurface (frame layer: tests, capture tool, the back buffer) and the
// window's primary surface (platform layer). No operation reports an error except Lock, which
// returns false and delivers no pointer when the surface cannot be locked.
#pragma once

#include <cstdint>

struct TRect {
  int32_t Left, Top, Right, Bottom;  // Right and Bottom are exclusive.
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  int32_t Width, Height;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// What a Lock delivers: the address of pixel (0, 0) and the distance between rows in bytes.
struct TSurfaceDesc {
  uint32_t* Surface = nullptr;
  int32_t Pitch = 0;
};

class TMemorySurface;

class TDisplaySurface {
 public:
  virtual ~TDisplaySurface() = default;
  virtual void FillColor(uint32_t Color) = 0;
  virtual bool Lock(TSurfaceDesc& Desc) = 0;
  virtual void Unlock() = 0;
  // Copies Source's rectangle R 1:1 so that its top-left corner lands at (X, Y) on this surface.
  virtual void BltFast(int32_t X, int32_t Y, const TMemorySurface& Source, const TRect& R) = 0;
};
