// SPDX-License-Identifier: MIT
#include "frame/frame_export.h"

#include <vector>

// Packs pixels into RGB bytes and hashes a frame from them, one row at a time through a reused
// buffer. Pitch padding and the top byte of each pixel therefore do not affect the hash.
void PixelsToRGB(const uint32_t* Row, int32_t Width, uint8_t* Out) {
  for (int32_t X = 0; X < Width; ++X) {
    const uint32_t Pixel = Row[X];
    Out[3 * X + 0] = static_cast<uint8_t>(Pixel >> 16);
    Out[3 * X + 1] = static_cast<uint8_t>(Pixel >> 8);
    Out[3 * X + 2] = static_cast<uint8_t>(Pixel);
  }
}

uint64_t Fnv1a(std::span<const uint8_t> Bytes, uint64_t Hash) {
  for (const uint8_t Byte : Bytes) {
    Hash ^= Byte;
    // The unsigned product wraps modulo 2^64, as FNV-1a requires.
    Hash *= 1099511628211ull;
  }
  return Hash;
}

uint64_t FrameHash(const TMemorySurface& Frame) {
  std::vector<uint8_t> Row(static_cast<size_t>(Frame.Width()) * 3);
  uint64_t Hash = Fnv1aOffsetBasis;
  for (int32_t Y = 0; Y < Frame.Height(); ++Y) {
    PixelsToRGB(Frame.Row(Y), Frame.Width(), Row.data());
    Hash = Fnv1a(Row, Hash);
  }
  return Hash;
}
