// SPDX-License-Identifier: MIT
// Extended-precision sine and cosine, remembered by the angle's exact bits. The effects turn by the
// same few angles over and over (the tree's branches, a shape's corners, the ribbon's edges), and an
// extended sine and cosine cost far more than the pixels they place. A remembered result is the one
// a fresh computation gives, so pictures do not change. Direct-mapped: a collision only recomputes.
// Not thread-safe: drawing happens on one thread.
#pragma once

#include "raster/extended.h"

void ExtendedSinCos(Extended Angle, Extended& Sin, Extended& Cos);
#ifdef VELKOR_EXTENDED_X87
// The same for an angle held in a Double (the sine and cosine are still extended).
void ExtendedSinCos(double Angle, Extended& Sin, Extended& Cos);
#endif
