// SPDX-License-Identifier: MIT
// A repeating timer whose ticks arrive as Timer messages on the main thread (ticks do not pile up
// while the main thread is busy: at most one is queued).
#pragma once

#include <cstdint>

class TTimer {
 public:
  explicit TTimer(uint32_t IntervalMs);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  void Disable();

 private:
  int Id_ = 0;
};
