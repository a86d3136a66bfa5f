// Decoding of the music file with libmpg123: the whole file at once, as 44.1 kHz 16-bit stereo,
// so that its length is the exact number of samples that will be played. Failures (a missing,
// empty or unreadable file, or one without MPEG audio) return false with the decoder's reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t MusicRate = 44100;
constexpr int32_t MusicChannels = 2;

struct TDecodedMusic {
  std::vector<int16_t> Samples;  // interleaved left, right
  int64_t Frames() const { return static_cast<int64_t>(Samples.size()) / MusicChannels; }
};

// Milliseconds that Frames sample frames last at Rate, floored.
constexpr int64_t SampleFramesToMs(int64_t Frames, int32_t Rate) { return Frames * 1000 / Rate; }

bool DecodeMusicFile(const std::string& FileName, TDecodedMusic& Music, std::string& Error);

// The length in milliseconds that the program's player reports for FileName (same decoding).
bool MusicLengthMs(const std::string& FileName, int32_t& LengthMs, std::string& Error);
