// SPDX-License-Identifier: MIT
// Writes one frame as an 8-bit RGB PNG. The file appears whole or not at all: it is written under
// a temporary name in the same directory and renamed. Returns false with a reason on failure.
#pragma once

#include <string>

#include "frame/memory_surface.h"

bool WritePng(const std::string& Path, const TMemorySurface& Frame, std::string& Error);
