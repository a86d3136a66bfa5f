// SPDX-License-Identifier: MIT
// Command line of velkor-capture. Parsing never exits or prints: it returns false with a one-line
// reason, and the caller reports it (exit code 2).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "tools/scaling/frame_scaling.h"

constexpr int32_t MaxJobs = 256;

struct TCaptureOptions {
  int32_t From = 1;
  std::optional<int32_t> To;
  std::optional<std::string> PngDirectory;
  bool Hash = false;
  std::optional<int64_t> LengthMs;
  std::optional<std::string> MusicFile;
  std::optional<std::string> VideoFile;
  bool Lossless = false;
  // --codec as written (--lossless is "ffv1"); checked against the output file when the sink is made.
  std::optional<std::string> Codec;
  bool Chroma444 = false;
  std::optional<std::string> WavFile;
  bool Quiet = false;
  // Threads that compress and hash (--png, --hash); 0 until set: as many as there are cores.
  int32_t Jobs = 0;
  bool Force = false;
  bool KeepPartial = false;
  bool Help = false;
  std::optional<int32_t> Scale;
  // A target picture size (--fit): the largest integer scale that fits, centred on black.
  std::optional<std::pair<int32_t, int32_t>> Fit;
  friend bool operator==(const TCaptureOptions&, const TCaptureOptions&) = default;
};

bool ParseCaptureOptions(const std::vector<std::string_view>& Arguments, TCaptureOptions& Options, std::string& Error);

// The codec a video is written with: --codec, or "ffv1" for --lossless, else "h264".
std::string VideoCodecFor(const TCaptureOptions& Options);

// The pictures the outputs get: the frame itself, scaled by --scale, or fitted into --fit.
TOutputGeometry OutputGeometryFor(const TCaptureOptions& Options);

// The options' one home: the parse, --help's usage and the manual page are made from it.
std::span<const TOptionSpec<TCaptureOptions>> CaptureOptions();
extern const TUsage CaptureUsage;
