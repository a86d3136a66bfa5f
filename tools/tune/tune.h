// SPDX-License-Identifier: MIT
// tune: the piece rendered to 16-bit stereo at 44.1 kHz, and the WAV file that carries it. A render
// is a pure function of the piece's data: every call and every run gives the same samples. Nothing
// here fails; a range that reaches past the piece is cut at its end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/tune/synth_math.h"

namespace Tune {

// The piece's length in frames: every section, then the time the last chord and its echoes take
// to die away.
int64_t PieceFrames();

// Interleaved left/right samples of frames [First, First + Count) clipped to the piece. Rendering
// always runs from the start, so the cost grows with First + Count, not with Count.
std::vector<int16_t> RenderFrames(int64_t First, int64_t Count);
std::vector<int16_t> RenderPiece();

// The form: consecutive sections sharing a name are one entry; the tail after the last note is
// not part of any.
struct TSectionTime {
  std::string_view Name;
  int64_t FirstFrame;
  int64_t Frames;
};
std::vector<TSectionTime> Structure();

// A canonical 44-byte-header WAV (PCM, 2 channels, 44.1 kHz, 16 bits) around interleaved samples.
std::vector<uint8_t> WaveFile(std::span<const int16_t> Interleaved);

}  // namespace Tune
