// SPDX-License-Identifier: MIT
#include "raster/surface.h"
class TWindow {};
