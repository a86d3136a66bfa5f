// SPDX-License-Identifier: MIT
// The Julia and Mandelbrot thumbnails: escape-time images recomputed in every call and stored opaque
// into their box, row by row through PixelAddress. Every real is Extended; the sample coordinates
// are built by repeated addition and each sample's colour depends only on its escape count j
// (64j, 85j, 103j mod 256 for Julia; 37j, 70j, 105j for Mandelbrot); a sample that reaches MaxIter
// adds nothing. Requirements: Width at least 2, Samples at least 1, the box inside the frame buffer.
#pragma once

#include <cstdint>

#include "raster/extended.h"
#include "raster/traktor.h"

// The view is centred on the origin; Zoom is half its width in the plane, c = CRe + i CIm.
void DrawJulia(int32_t X, int32_t Y, int32_t Width, int32_t Height, TPixel* Buffer, int32_t MaxIter, Extended Bailout,
               Extended Zoom, int32_t Samples, Extended CRe, Extended CIm);

// The view is centred on CentreRe + i CentreIm.
void DrawMandelbrot(int32_t X, int32_t Y, int32_t Width, int32_t Height, TPixel* Buffer, int32_t MaxIter,
                    Extended Bailout, Extended Zoom, int32_t Samples, Extended CentreRe, Extended CentreIm);

// The two boxes of a frame: Julia at (30, 30) with c on the unit circle, then Mandelbrot at
// (706, 30) drifting round -0.5 and zooming, both 64 x 48, 15 iterations, bailout 4.
void DrawJuliaThumbnail(int32_t FrameCount, TPixel* Buffer);
void DrawMandelbrotThumbnail(int32_t FrameCount, TPixel* Buffer);
