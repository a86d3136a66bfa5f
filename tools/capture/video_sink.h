// SPDX-License-Identifier: MIT
// Frames and the music's span piped into ffmpeg, which writes the video under its partial name
// (whole_file.h) until Finish renames it. Everything a user can get wrong (the codec and its
// container, ffmpeg and its encoders, the output path, the music) is checked before any frame is
// drawn: MakeVideoSink returns nullptr with a one-line reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/capture/frame_sinks.h"
#include "tools/scaling/frame_scaling.h"

struct TVideoRequest {
  std::string Output;
  std::optional<std::string> Music;
  int32_t From = 1, To = 1;
  TOutputGeometry Geometry;
  std::string Codec = "h264";
  bool Chroma444 = false, Force = false, KeepPartial = false;
};

std::unique_ptr<TFrameSink> MakeVideoSink(const TVideoRequest& Request, std::string& Error);
