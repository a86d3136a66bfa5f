#include "scene/timeline.h"
#include "scene/particles.h"
