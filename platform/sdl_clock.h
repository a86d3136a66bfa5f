// SPDX-License-Identifier: MIT
// The high-resolution performance counter and the millisecond sleep that the frame clock polls with.
#pragma once

#include <cstdint>

int64_t PerformanceFrequency();  // ticks per second
int64_t PerformanceCounter();
void SleepMilliseconds(uint32_t Milliseconds);
// Sleeps until the counter reaches Counter, to within the system's timer slack (tens of
// microseconds on an idle machine), not the millisecond of SleepMilliseconds; at once for a reading
// gone by.
void SleepUntilCounter(int64_t Counter);
