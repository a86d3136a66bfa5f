#include "raster/surface.h"
class TWindow {};
