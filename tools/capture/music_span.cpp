// SPDX-License-Identifier: MIT
#include "tools/capture/music_span.h"

#include <algorithm>
#include <vector>

#include "frame/frame_timing.h"
#include "tools/capture/whole_file.h"

namespace {

// Cuts the music of a range of frames out of an MP3 and saves it as a WAV file. Open decodes from
// the start, discards what lies before the range and sets Left_, the number of sample frames still
// to give; Read uses that budget up, and WriteWav pulls chunks through Read until it gives 0. Open
// must come before Read, and since Read never rewinds the decoder, a span passed to WriteWav is
// used up by it.
constexpr int64_t ChunkFrames = 4096;

void PutLittleEndian(std::vector<uint8_t>& Out, uint32_t Value, int Bytes) {
  for (int Byte = 0; Byte < Bytes; ++Byte) Out.push_back(static_cast<uint8_t>(Value >> (8 * Byte)));
}

}  // namespace

// Multiplies before dividing, so rounding down happens once and does not build up over frames.
// Were the rate 44100 with 60 frames a second, frame 2 would start at sample 735.
int64_t FrameStartSample(int64_t Frame) { return (Frame - 1) * MusicRate / FramesPerSecond; }

bool TMusicSpan::Open(const std::string& FileName, int32_t From, int32_t To, std::string& Error) {
  if (!Decoder_.Open(FileName, Error)) {
    Error = "cannot decode " + FileName + ": " + Error;
    return false;
  }
  std::vector<int16_t> Dropped(ChunkFrames * MusicChannels);
  // Read may give less than asked, so Skip goes down by what came. Music that ends before the span
  // breaks the loop, and Open still succeeds.
  for (int64_t Skip = FrameStartSample(From); Skip > 0;) {
    const int64_t Got = Decoder_.Read(Dropped.data(), std::min(Skip, ChunkFrames));
    if (Got == 0) break;
    Skip -= Got;
  }
  // The end is the start of the frame after To, so adjoining ranges neither overlap nor leave a
  // gap. To is widened before the addition, which would overflow at the largest int32_t.
  Left_ = FrameStartSample(int64_t{To} + 1) - FrameStartSample(From);
  return true;
}

int64_t TMusicSpan::Read(int16_t* Out, int64_t Count) {
  const int64_t Got = Decoder_.Read(Out, std::min(Count, Left_));
  // Once the decoder gives nothing the span is over for good, whatever was left of it.
  Left_ = Got > 0 ? Left_ - Got : 0;
  return Got;
}

bool WriteWav(const std::string& Path, TMusicSpan& Span, const std::atomic<bool>& Stop, std::string& Error) {
  TWholeFile File;
  // The header goes first with sizes of 0 and is written again at the end, when the count is known.
  std::vector<uint8_t> Header;
  const auto MakeHeader = [&Header](uint32_t DataBytes) {
    Header.clear();
    constexpr uint32_t BlockAlign = MusicChannels * 2;
    Header.insert(Header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 make 36, so 1000
    // bytes of sound give 1036.
    PutLittleEndian(Header, 36 + DataBytes, 4);
    Header.insert(Header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(Header, 16, 4);
    PutLittleEndian(Header, 1, 2);  // integer PCM
    PutLittleEndian(Header, MusicChannels, 2);
    PutLittleEndian(Header, MusicRate, 4);
    PutLittleEndian(Header, MusicRate * BlockAlign, 4);
    PutLittleEndian(Header, BlockAlign, 2);
    PutLittleEndian(Header, 16, 2);
    Header.insert(Header.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(Header, DataBytes, 4);
  };
  MakeHeader(0);
  if (!File.Open(Path, Error) || !File.Write(Header.data(), Header.size(), Error)) return false;
  std::vector<int16_t> Samples(ChunkFrames * MusicChannels);
  uint64_t DataBytes = 0;
  for (int64_t Got; !Stop && (Got = Span.Read(Samples.data(), ChunkFrames)) > 0;) {
    const size_t Bytes = static_cast<size_t>(Got) * MusicChannels * sizeof(int16_t);
    if (!File.Write(Samples.data(), Bytes, Error)) return false;
    DataBytes += Bytes;
  }
  if (Stop) return true;  // the object removes what was begun
  // The larger of the two 32-bit sizes is the data plus 36, so the limit is lowered by that much
  // to keep the sum from wrapping.
  if (DataBytes > UINT32_MAX - 36) {
    Error = "cannot write " + Path + ": the music's span is too long for a WAV file";
    return false;
  }
  MakeHeader(static_cast<uint32_t>(DataBytes));
  return File.Rewrite(0, Header.data(), Header.size(), Error) && File.Commit(Error);
}
