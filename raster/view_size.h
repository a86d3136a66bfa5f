// SPDX-License-Identifier: MIT
// The view the demo draws: the form's client area as designed, 800 x 600 pixels. Every frame
// buffer is this size, DrawStringCentered centres on its middle, and the window, the capture tool
// and the web page (through the core's exports) take it from here.
#pragma once

#include <cstdint>

constexpr int32_t ViewWidth = 800;
constexpr int32_t ViewHeight = 600;
