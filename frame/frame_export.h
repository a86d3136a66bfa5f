// The one conversion of our 00RRGGBB frames into other formats: packed 8-bit RGB rows (PNG, hashes).
// Video and screen take the 32-bit words as they are (XRGB8888), so they need no conversion.
#pragma once

#include <cstdint>
#include <span>

#include "frame/memory_surface.h"

// Writes Width * 3 bytes: R, G, B of each pixel, from the low 24 bits.
void PixelsToRGB(const uint32_t* Row, int32_t Width, uint8_t* Out);

// 64-bit FNV-1a over the frame's RGB bytes, rows top to bottom.
constexpr uint64_t Fnv1aOffsetBasis = 14695981039346656037ull;
uint64_t Fnv1a(std::span<const uint8_t> Bytes, uint64_t Hash = Fnv1aOffsetBasis);
uint64_t FrameHash(const TMemorySurface& Frame);
