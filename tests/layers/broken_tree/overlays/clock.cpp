#include <clocale>

#include "scene/particles.h"
#include "scene/timeline.h"
