// SPDX-License-Identifier: MIT
#include <SDL2/SDL.h>
#include "raster/surface.h"
