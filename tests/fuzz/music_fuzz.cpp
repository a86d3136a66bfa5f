// SPDX-License-Identifier: MIT
// libFuzzer's target for the program's one outside input, the music file. The bytes become a file
// and go through the whole music path as the player and the capture tool take it: open and scan,
// the length, the start decoded, a seek into the middle and back to the start. Besides what the
// sanitizers catch, it checks what callers rely on: a refusal gives a reason, a length is positive,
// and a read never delivers more than was asked for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "music/mp3_decoder.h"

namespace {

constexpr int64_t BlockFrames = 4096;
int16_t Block[BlockFrames * MusicChannels];

void Require(bool Condition) {
  if (!Condition) std::abort();
}

int64_t ReadBlocks(TMp3Decoder& Decoder, int Blocks) {
  int64_t Total = 0;
  for (int I = 0; I < Blocks; ++I) {
    const int64_t Got = Decoder.Read(Block, BlockFrames);
    Require(Got >= 0 && Got <= BlockFrames);
    Total += Got;
    if (Got < BlockFrames) break;
  }
  return Total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // One file in memory for every input, opened by its name as the player opens a file.
  static const int File = memfd_create("velkor-music-fuzz", 0);
  static const std::string Path = "/proc/self/fd/" + std::to_string(File);
  Require(File >= 0 && ftruncate(File, 0) == 0);
  Require(pwrite(File, Data, Size, 0) == static_cast<ssize_t>(Size));

  TMp3Decoder Decoder;
  std::string Error;
  int32_t LengthMs = -1;
  const bool Opened = Decoder.Open(Path, Error);
  Require(MusicLengthMs(Path, LengthMs, Error) == Opened || LengthMs == -1);
  if (!Opened) {
    Require(!Error.empty());
    return 0;
  }
  Require(Decoder.LengthFrames() > 0);
  ReadBlocks(Decoder, 8);
  if (Decoder.Seek(Decoder.LengthFrames() / 2)) ReadBlocks(Decoder, 2);
  if (Decoder.Seek(0)) ReadBlocks(Decoder, 1);
  return 0;
}
