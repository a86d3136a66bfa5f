// SPDX-License-Identifier: MIT
#include "platform/sample_ring.h"

#include <algorithm>
#include <cstring>

#include "music/mp3_decoder.h"

// Passes sample frames from one writing thread to one reading thread without locks. Written_ and
// Taken_ are running totals whose difference is the fill; only the copy helpers reduce them modulo
// the capacity. Each side stores just its own total, with release after its copy, and the other
// side loads it with acquire.
TSampleRing::TSampleRing(int64_t CapacityFrames)
    : Capacity_(CapacityFrames), Samples_(static_cast<size_t>(CapacityFrames) * MusicChannels) {}

int64_t TSampleRing::Free() const {
  // The acquire makes sure the reader has finished copying out of the frames that the writer is
  // about to overwrite.
  return Capacity_ - (Written_.load(std::memory_order_relaxed) - Taken_.load(std::memory_order_acquire));
}

int64_t TSampleRing::Available() const {
  return Written_.load(std::memory_order_acquire) - Taken_.load(std::memory_order_relaxed);
}

void TSampleRing::CopyIn(int64_t Index, const int16_t* Outside, int64_t Count) {
  const int64_t At = Index % Capacity_;
  // Splits the copy at the buffer's end: with capacity 8, index 14 and count 5, two frames go to
  // place 6 and three to place 0.
  const int64_t First = std::min(Count, Capacity_ - At);
  std::memcpy(&Samples_[static_cast<size_t>(At * MusicChannels)], Outside,
              static_cast<size_t>(First * MusicChannels) * sizeof(int16_t));
  std::memcpy(Samples_.data(), Outside + First * MusicChannels,
              static_cast<size_t>((Count - First) * MusicChannels) * sizeof(int16_t));
}

void TSampleRing::CopyOut(int64_t Index, int16_t* Outside, int64_t Count) const {
  const int64_t At = Index % Capacity_;
  const int64_t First = std::min(Count, Capacity_ - At);
  std::memcpy(Outside, &Samples_[static_cast<size_t>(At * MusicChannels)],
              static_cast<size_t>(First * MusicChannels) * sizeof(int16_t));
  std::memcpy(Outside + First * MusicChannels, Samples_.data(),
              static_cast<size_t>((Count - First) * MusicChannels) * sizeof(int16_t));
}

int64_t TSampleRing::Write(const int16_t* Frames, int64_t Count) {
  const int64_t Written = Written_.load(std::memory_order_relaxed);
  const int64_t Fits = std::clamp<int64_t>(Count, 0, Free());
  CopyIn(Written, Frames, Fits);
  // Stored last, or the reader could take frames not yet copied in.
  Written_.store(Written + Fits, std::memory_order_release);
  return Fits;
}

int64_t TSampleRing::Read(int16_t* Out, int64_t Count) {
  const int64_t Taken = Taken_.load(std::memory_order_relaxed);
  const int64_t There = std::clamp<int64_t>(Count, 0, Available());
  CopyOut(Taken, Out, There);
  Taken_.store(Taken + There, std::memory_order_release);
  return There;
}

void TSampleRing::Clear() {
  // Between these two stores the totals disagree, and Free could exceed the capacity.
  Written_.store(0);
  Taken_.store(0);
}
