// SPDX-License-Identifier: MIT
// Where captured frames go: PNG files, hash lines, or an ffmpeg video. A sink takes each frame of
// the chosen range in order; Finish completes (or, when interrupted, discards) its output.
// Failures return false with a one-line reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame/memory_surface.h"
#include "raster/view_size.h"
#include "tools/capture/ffmpeg_process.h"

class TFrameSink {
 public:
  virtual ~TFrameSink() = default;
  virtual bool Frame(int32_t Number, const TMemorySurface& Surface, std::string& Error) = 0;
  virtual bool Finish(bool Interrupted, std::string& Error) = 0;
  // Bytes written so far, for the summary; 0 where it does not apply.
  virtual int64_t OutputBytes() const { return 0; }
};

// Creates the directory if needed and proves it writable before any frame is rendered.
std::unique_ptr<TFrameSink> MakePngSink(const std::string& Directory, std::string& Error);
std::unique_ptr<TFrameSink> MakeHashSink();

struct TVideoRequest {
  std::string Output;
  std::optional<std::string> Music;
  int32_t From = 1, To = 1;
  int32_t Width = ViewWidth, Height = ViewHeight;  // of the pictures the sink is given
  bool Lossless = false, Force = false, KeepPartial = false;
};

// Checks ffmpeg and the output path and starts the encoder. The video is written under a hidden
// temporary name beside Output and renamed when ffmpeg has finished it.
std::unique_ptr<TFrameSink> MakeVideoSink(const TVideoRequest& Request, std::string& Error);

// The ffmpeg arguments for a request, reading frames from standard input into Temporary.
std::vector<std::string> VideoArguments(const TVideoRequest& Request, const std::string& Temporary);
