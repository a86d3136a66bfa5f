// SPDX-License-Identifier: MIT
// Writes one picture of at most 256 x 256 pixels as a Windows icon file: a single 32-bit image
// (opaque, as BMP data), which Explorer and the taskbar scale down to their sizes. Needs no library,
// so the Windows build draws its icon itself. Returns false with a reason on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/memory_surface.h"

// The file's bytes.
std::vector<uint8_t> IcoBytes(const TMemorySurface& Picture);
bool WriteIco(const std::string& Path, const TMemorySurface& Picture, std::string& Error);
