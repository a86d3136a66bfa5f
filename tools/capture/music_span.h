// SPDX-License-Identifier: MIT
// The music of a range of frames, sample for sample as the player's decoder gives it: frame N
// starts at (N - 1) / FramesPerSecond s, so frames From..To hold the sample frames from
// (From - 1) * MusicRate / FramesPerSecond up to To * MusicRate / FramesPerSecond, or to the
// music's end when it ends sooner. The music is decoded from its start and the samples before the
// span dropped, so the span is exactly what decoding the whole file gives there (no seek
// approximates it). Open fails with the decoder's reason.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "music/mp3_decoder.h"

// The first sample frame of frame Frame.
int64_t FrameStartSample(int64_t Frame);

class TMusicSpan {
 public:
  bool Open(const std::string& FileName, int32_t From, int32_t To, std::string& Error);
  // Up to Count sample frames of the span into Out (interleaved stereo); 0 after its end.
  int64_t Read(int16_t* Out, int64_t Count);

 private:
  TMp3Decoder Decoder_;
  int64_t Left_ = 0;
};

// Writes the span as a 16-bit stereo WAV file at the music's rate. The file appears whole or not
// at all (a temporary name beside it, renamed), also when Stop is set on the way.
bool WriteWav(const std::string& Path, TMusicSpan& Span, const std::atomic<bool>& Stop, std::string& Error);
