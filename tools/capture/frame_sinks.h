// SPDX-License-Identifier: MIT
// Where captured frames go: PNG files or hash lines here, an ffmpeg video in video_sink.h. Each
// frame goes through two steps: Encode, the work that needs no order (scaling, compression,
// hashing), which may run on several threads at once for different frames, and Write, which takes
// the frames of the range in order and puts them out. Finish completes (or, when interrupted,
// discards) the output. Failures return false with a one-line reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/memory_surface.h"
#include "tools/scaling/frame_scaling.h"

// One frame's encoded form.
struct TEncodedFrame {
  std::vector<uint8_t> Bytes;
  bool Failed = false;
};

// What encoding needs beside the frame, made on first use; each thread that encodes keeps its own.
struct TEncodeRoom {
  std::optional<TFrameScaler> Scaler;
};

class TFrameSink {
 public:
  virtual ~TFrameSink() = default;
  // Whether Encode may run on other threads than Write (false: the sink does its work in Write).
  virtual bool Parallel() const { return true; }
  virtual void Encode(int32_t Number, const TMemorySurface& Frame, TEncodeRoom& Room, TEncodedFrame& Encoded) const = 0;
  virtual bool Write(int32_t Number, const TMemorySurface& Frame, const TEncodedFrame& Encoded, std::string& Error) = 0;
  virtual bool Finish(bool Interrupted, std::string& Error) = 0;
  // Bytes written so far, for the summary; 0 where it does not apply.
  virtual int64_t OutputBytes() const { return 0; }
};

// Creates the directory if needed and proves it writable before any frame is rendered. Frames
// are scaled to Geometry; each file appears whole (whole_file.h).
std::unique_ptr<TFrameSink> MakePngSink(const std::string& Directory, const TOutputGeometry& Geometry,
                                        std::string& Error);
std::unique_ptr<TFrameSink> MakeHashSink();
