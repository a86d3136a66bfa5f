// SPDX-License-Identifier: MIT
// The music file, decoded with libmpg123 as 44.1 kHz 16-bit stereo and streamed. Open reads only
// the frame headers (a scan, gapless information included), which gives the exact number of sample
// frames that decoding delivers, whatever the file's length; Read then decodes the next ones, a
// little at a time. Garbage inside the file is skipped as media players skip it (no resync limit),
// so what can be decoded plays; there the scan's count is only an estimate, and the end of Read is
// the truth. Open fails, with the decoder's reason, for a file that cannot be read or holds no
// MPEG audio. A decoder is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

constexpr int32_t MusicRate = 44100;
constexpr int32_t MusicChannels = 2;

// Milliseconds that Frames sample frames last at Rate, floored.
constexpr int64_t SampleFramesToMs(int64_t Frames, int32_t Rate) { return Frames * 1000 / Rate; }

class TMp3Decoder {
 public:
  TMp3Decoder();
  ~TMp3Decoder();
  TMp3Decoder(const TMp3Decoder&) = delete;
  TMp3Decoder& operator=(const TMp3Decoder&) = delete;

  bool Open(const std::string& FileName, std::string& Error);
  // Sample frames in the music, from the scan.
  int64_t LengthFrames() const { return LengthFrames_; }
  // Decodes up to Count sample frames into Out (Count * MusicChannels samples, left then right);
  // returns how many came: fewer than Count only at the end of the music, 0 after it.
  int64_t Read(int16_t* Out, int64_t Count);
  // Decoding continues at sample frame Frame (0: the start). False when the decoder cannot seek.
  bool Seek(int64_t Frame);

 private:
  struct THandle;
  std::unique_ptr<THandle> Handle_;
  int64_t LengthFrames_ = 0;
};

// The length in milliseconds of FileName's music, from the scan (nothing is decoded). False, with
// the reason, when it cannot be played or is longer than a 32-bit count of milliseconds.
bool MusicLengthMs(const std::string& FileName, int32_t& LengthMs, std::string& Error);
