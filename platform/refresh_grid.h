// SPDX-License-Identifier: MIT
// When a display's refreshes come, on the performance counter: the latest one seen and the time
// between them, where the window system tells (frame_callbacks.h); Known is false elsewhere.
#pragma once

#include <cstdint>

struct TRefreshGrid {
  bool Known = false;
  int64_t Last = 0;    // a refresh's counter reading
  int64_t Period = 0;  // counter ticks from one refresh to the next
};
