// SPDX-License-Identifier: MIT
// One frame as an 8-bit RGB PNG: encoded into memory (any thread may encode its own frame), or
// written as a file that appears whole or not at all. Failures return false with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/memory_surface.h"

// The PNG file's bytes into Out (replacing what it held); false only when libpng fails.
bool EncodePng(const TMemorySurface& Frame, std::vector<uint8_t>& Out);
bool WritePng(const std::string& Path, const TMemorySurface& Frame, std::string& Error);
