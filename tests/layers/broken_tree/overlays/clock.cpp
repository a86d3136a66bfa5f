// SPDX-License-Identifier: MIT
#include <clocale>

#include "scene/particles.h"
#include "scene/timeline.h"
