// SPDX-License-Identifier: MIT
// What the desktop publishes for X clients in the root window's resources (RESOURCE_MANAGER).
#pragma once

#include <string_view>

// Xft.dpi's value in those resources, read by Xlib's resource manager as every X client reads them
// (the last entry that matches counts, a pattern such as "*dpi" included); 0 where none matches, its
// value is not a positive number, or Xlib cannot be loaded.
double XftDpiOf(std::string_view Resources);
