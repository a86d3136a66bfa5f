// SPDX-License-Identifier: MIT
// Frames as packed 8-bit RGB rows, for PNG files and for the frame hash every check compares. The
// video pipe and a 32-bit screen take the 00RRGGBB words as they are (XRGB8888); the other
// conversions are the web page's (to canvas RGBA) and the display's (to a 16-bit screen).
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
