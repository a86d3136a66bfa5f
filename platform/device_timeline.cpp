// SPDX-License-Identifier: MIT
#include "platform/device_timeline.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "platform/heard_frames.h"

// Turns each request into one estimate of when playback began, held in a ring of 64, whose mean
// converts counter readings to frames heard.
TDeviceTimeline::TDeviceTimeline(int64_t QueueFrames, int64_t Frequency, int32_t Rate)
    : Queue_(QueueFrames), Frequency_(Frequency), Rate_(Rate) {}

void TDeviceTimeline::Request(int64_t Counter, int64_t HandedBefore) {
  const int64_t Start = Counter - FramesToTicks(HandedBefore - Queue_, Rate_, Frequency_);
  // Emptying the ring makes the next block take a new origin from this request.
  if (Count_ > 0 && std::abs(Start - FirstHeard()) > JumpMs * Frequency_ / 1000) Count_ = Next_ = 0;
  if (Count_ == 0) {
    Origin_ = Start;
    FirstRequest_ = Counter;
  }
  LastRequest_ = Counter;
  Starts_[static_cast<size_t>(Next_)] = Start - Origin_;
  Next_ = (Next_ + 1) % Window;
  Count_ = std::min(Count_ + 1, Window);
}

int64_t TDeviceTimeline::FirstHeard() const {
  // Until the ring wraps, the filled slots are the first Count_, so stale ones stay out.
  const int64_t Sum = std::accumulate(Starts_.begin(), Starts_.begin() + Count_, int64_t{0});
  return Origin_ + Sum / std::max(Count_, 1);
}

int64_t TDeviceTimeline::HeardAt(int64_t Counter) const {
  return TicksToFrames(Counter - FirstHeard(), Frequency_, Rate_);
}
