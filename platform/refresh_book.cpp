// SPDX-License-Identifier: MIT
#include "platform/refresh_book.h"

#include <algorithm>
#include <cmath>

void TRefreshBook::CloseRefresh() {
  if (Any_ && !LastNew_) ++AgainOnly_;
}

void TRefreshBook::AddGap(uint32_t Gap) {
  if (Gap < LongGap)
    ++ShortGaps_[Gap];
  else
    LongGaps_.insert(std::upper_bound(LongGaps_.begin(), LongGaps_.end(), Gap), Gap);
  ++GapCount_;
  GapSum_ += Gap;
}

uint32_t TRefreshBook::MedianGap() const {
  // The one in the middle of them all, sorted (the upper of the two middle ones).
  int64_t Before = GapCount_ / 2;
  for (uint32_t Gap = 0; Gap < LongGap; ++Gap) {
    if (Before < ShortGaps_[Gap]) return Gap;
    Before -= ShortGaps_[Gap];
  }
  return LongGaps_[static_cast<size_t>(Before)];
}

void TRefreshBook::Done(uint32_t Milliseconds, bool Again) {
  NewCallbacks_ += !Again;
  if (!Any_ || Milliseconds != Last_) {
    CloseRefresh();
    if (Any_) AddGap(Milliseconds - Last_);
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
  if (GapCount_ == 0) return Counts;
  // Most gaps are one refresh, in whole milliseconds: their median says which; the whole span over
  // the refreshes it holds says how long a refresh is, to a fraction of a millisecond.
  const double One = std::max<uint32_t>(MedianGap(), 1);
  const auto RefreshesIn = [One](uint32_t Gap) { return std::max<int64_t>(std::llrint(Gap / One), 1); };
  int64_t Refreshes = 0;
  for (uint32_t Gap = 0; Gap < LongGap; ++Gap) Refreshes += ShortGaps_[Gap] * RefreshesIn(Gap);
  for (const uint32_t Gap : LongGaps_) Refreshes += RefreshesIn(Gap);
  Counts.RefreshHz = 1000.0 * static_cast<double>(Refreshes) / static_cast<double>(GapSum_);
  Counts.Repeated += Refreshes - GapCount_;
  return Counts;
}
