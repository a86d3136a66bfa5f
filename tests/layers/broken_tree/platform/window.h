#include "raster/surface.h"
