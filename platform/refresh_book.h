// SPDX-License-Identifier: MIT
// What a compositor's frame callbacks tell of the frames handed to it (Wayland): each hand-over
// asks for one; at the refresh that shows the newest of them, all that were asked for since the
// last refresh come back together, with that refresh's time (the others' frames were replaced
// before any refresh showed them); a refresh that has nothing new shows the frame before it again
// and sends none. From their times the refresh is measured. Pure bookkeeping, fed by
// frame_callbacks.h.
#pragma once

#include <cstdint>
#include <vector>

struct TRefreshCounts {
  double RefreshHz = 0;  // measured; 0 until two refreshes have shown frames
  int64_t Shown = 0;     // refreshes that showed a frame not shown before
  int64_t Replaced = 0;  // frames handed over but never shown
  int64_t Repeated = 0;  // refreshes, between the first and the last that showed one, that showed none
};

class TRefreshBook {
 public:
  // A callback came back with the compositor's time of its refresh, in milliseconds.
  void Done(uint32_t Milliseconds);
  TRefreshCounts Counts() const;

 private:
  bool Any_ = false;
  uint32_t Last_ = 0;
  int64_t Callbacks_ = 0;
  std::vector<uint32_t> Gaps_;  // between the refreshes that showed a new frame
};
