// SPDX-License-Identifier: MIT
// The high-resolution performance counter and the millisecond sleep that the frame clock polls with.
#pragma once

#include <cstdint>

int64_t PerformanceFrequency();  // ticks per second
int64_t PerformanceCounter();
void SleepMilliseconds(uint32_t Milliseconds);
