// SPDX-License-Identifier: MIT
// What a compositor's frame callbacks tell of the frames handed to it (Wayland): each hand-over
// asks for one; at the refresh that shows the newest of them, all that were asked for since the
// last refresh come back together, with that refresh's time (the others' frames were replaced
// before any refresh showed them). A refresh that has nothing new shows the frame before it again:
// it sends none, or, where the frame before was handed over again to keep the compositor's pace,
// only that one's. From their times the refresh is measured. Pure bookkeeping, fed by
// frame_callbacks.h and read at every frame: nothing here grows with the run or allocates, but for
// the rare gap of a window that was hidden.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct TRefreshCounts {
  double RefreshHz = 0;  // measured; 0 until two refreshes have shown frames
  int64_t Shown = 0;     // refreshes that showed a frame not shown before
  int64_t Replaced = 0;  // frames handed over but never shown
  int64_t Repeated = 0;  // refreshes, between the first and the last that showed one, that showed none
  uint32_t LastMs = 0;   // the compositor's time of the latest of them
};

class TRefreshBook {
 public:
  // A callback came back with the compositor's time of its refresh, in milliseconds; Again: it was
  // asked for with the frame shown before, handed over again.
  void Done(uint32_t Milliseconds, bool Again = false);
  TRefreshCounts Counts() const;

 private:
  void CloseRefresh();
  void AddGap(uint32_t Gap);
  uint32_t MedianGap() const;

  bool Any_ = false;
  uint32_t Last_ = 0;
  bool LastNew_ = false;      // the latest refresh showed a frame not shown before
  int64_t NewCallbacks_ = 0;  // of frames not handed over before
  int64_t Refreshes_ = 0;     // that sent any callback
  int64_t AgainOnly_ = 0;     // of those, that showed nothing new
  // The gaps between the refreshes that sent callbacks, in milliseconds: how many of each length
  // below LongGap, the longer ones sorted, and their sum.
  static constexpr uint32_t LongGap = 256;
  std::array<int64_t, LongGap> ShortGaps_{};
  std::vector<uint32_t> LongGaps_;
  int64_t GapCount_ = 0, GapSum_ = 0;
};
