// SPDX-License-Identifier: MIT
// Decoded music on its way to the audio device: a fixed ring of interleaved stereo sample frames
// with one writer (the decoding thread) and one reader (the device's callback), neither of which
// ever waits for the other or allocates. Counts only grow, so the two sides share two atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class TSampleRing {
 public:
  explicit TSampleRing(int64_t CapacityFrames);

  int64_t Capacity() const { return Capacity_; }
  // Frames the writer may add, and the reader may take, now.
  int64_t Free() const;
  int64_t Available() const;
  // Adds up to Count frames; returns how many fitted.
  int64_t Write(const int16_t* Frames, int64_t Count);
  // Takes up to Count frames into Out; returns how many there were.
  int64_t Read(int16_t* Out, int64_t Count);
  // Empties the ring; only while neither side is using it.
  void Clear();

 private:
  // Copies Count frames between the ring at frame Index (wrapping) and Outside.
  void CopyIn(int64_t Index, const int16_t* Outside, int64_t Count);
  void CopyOut(int64_t Index, int16_t* Outside, int64_t Count) const;

  int64_t Capacity_;
  std::vector<int16_t> Samples_;
  std::atomic<int64_t> Written_{0};
  std::atomic<int64_t> Taken_{0};
};
