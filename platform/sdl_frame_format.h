// SPDX-License-Identifier: MIT
// Our pixels as SDL names them: a frame's 32-bit 00RRGGBB words (raster/traktor.h) are SDL's
// RGB888 (XRGB8888) on every machine this builds for. Every surface, texture, read-back and
// conversion of a frame names the format here, and asks here whether a surface holds it as is.
#pragma once

#include <SDL.h>

inline constexpr Uint32 FramePixelFormat = SDL_PIXELFORMAT_RGB888;

// Whether a surface of Format holds our pixels byte for byte (the alpha byte of ARGB8888 unused).
inline bool HoldsFramePixels(Uint32 Format) { return Format == FramePixelFormat || Format == SDL_PIXELFORMAT_ARGB8888; }
