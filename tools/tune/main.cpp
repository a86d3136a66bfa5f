// SPDX-License-Identifier: MIT
// velkor-tune: renders the demo's music to a WAV file (44.1 kHz, 16-bit stereo).
//   velkor-tune OUTPUT.wav   writes the piece; exit code 0, or 1 when the file cannot be written
//   velkor-tune --form       prints the sections with their start times and lengths
// Anything else prints the usage and exits with code 2.

#include <cstdio>
#include <string_view>

#include "tools/tune/tune.h"

namespace {

int PrintForm() {
  for (const Tune::TSectionTime& Section : Tune::Structure())
    std::printf("%-10.*s %7.3f s  %7.3f s\n", static_cast<int>(Section.Name.size()), Section.Name.data(),
                static_cast<double>(Section.FirstFrame) / Tune::SampleRate,
                static_cast<double>(Section.Frames) / Tune::SampleRate);
  std::printf("%-10s %7.3f s\n", "End", static_cast<double>(Tune::PieceFrames()) / Tune::SampleRate);
  return 0;
}

int WriteWave(const char* Path) {
  const std::vector<uint8_t> Bytes = Tune::WaveFile(Tune::RenderPiece());
  std::FILE* File = std::fopen(Path, "wb");
  if (!File) {
    std::fprintf(stderr, "velkor-tune: cannot create %s\n", Path);
    return 1;
  }
  const bool Written = std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size();
  if (std::fclose(File) != 0 || !Written) {
    std::fprintf(stderr, "velkor-tune: cannot write %s\n", Path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount == 2 && std::string_view(Arguments[1]) == "--form") return PrintForm();
  if (ArgumentCount == 2 && Arguments[1][0] != '-') return WriteWave(Arguments[1]);
  std::fprintf(stderr, "usage: velkor-tune OUTPUT.wav | velkor-tune --form\n");
  return 2;
}
