// SPDX-License-Identifier: MIT
#include "platform/refresh_book.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void TRefreshBook::CloseRefresh() {
  if (Any_ && !LastNew_) ++AgainOnly_;
}

void TRefreshBook::Done(uint32_t Milliseconds, bool Again) {
  NewCallbacks_ += !Again;
  if (!Any_ || Milliseconds != Last_) {
    CloseRefresh();
    if (Any_) Gaps_.push_back(Milliseconds - Last_);
    Any_ = true;
    Last_ = Milliseconds;
    LastNew_ = false;
    ++Refreshes_;
  }
  LastNew_ = LastNew_ || !Again;
}

TRefreshCounts TRefreshBook::Counts() const {
  TRefreshCounts Counts;
  if (!Any_) return Counts;
  Counts.LastMs = Last_;
  const int64_t AgainOnly = AgainOnly_ + !LastNew_;
  Counts.Shown = Refreshes_ - AgainOnly;
  Counts.Replaced = NewCallbacks_ - Counts.Shown;
  Counts.Repeated = AgainOnly;
  if (Gaps_.empty()) return Counts;
  // Most gaps are one refresh, in whole milliseconds: their median says which; the whole span over
  // the refreshes it holds says how long a refresh is, to a fraction of a millisecond.
  std::vector<uint32_t> Sorted = Gaps_;
  std::nth_element(Sorted.begin(), Sorted.begin() + static_cast<std::ptrdiff_t>(Sorted.size() / 2), Sorted.end());
  const double One = std::max<uint32_t>(Sorted[Sorted.size() / 2], 1);
  int64_t Refreshes = 0;
  for (const uint32_t Gap : Gaps_) Refreshes += std::max<int64_t>(std::llrint(Gap / One), 1);
  const double Span = std::accumulate(Gaps_.begin(), Gaps_.end(), 0.0);
  Counts.RefreshHz = 1000.0 * static_cast<double>(Refreshes) / Span;
  Counts.Repeated += Refreshes - static_cast<int64_t>(Gaps_.size());
  return Counts;
}
