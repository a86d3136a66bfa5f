// SPDX-License-Identifier: MIT
#include "tools/capture/frame_sinks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "frame/frame_export.h"
#include "tools/capture/png_writer.h"
#include "tools/capture/whole_file.h"

namespace {

class TPngSink final : public TFrameSink {
 public:
  TPngSink(std::string Directory, const TOutputGeometry& Geometry)
      : Directory_(std::move(Directory)), Geometry_(Geometry) {}
  void Encode(int32_t, const TMemorySurface& Frame, TEncodeRoom& Room, TEncodedFrame& Encoded) const override {
    if (!Room.Scaler) Room.Scaler.emplace(Geometry_);
    Encoded.Failed = !EncodePng(Room.Scaler->Scale(Frame), Encoded.Bytes);
  }
  bool Write(int32_t Number, const TMemorySurface&, const TEncodedFrame& Encoded, std::string& Error) override {
    char Name[32];
    std::snprintf(Name, sizeof Name, "/frame_%07d.png", Number);
    const std::string Path = Directory_ + Name;
    if (Encoded.Failed) {
      Error = "cannot write " + Path + ": the PNG encoder failed";
      return false;
    }
    if (!WriteWholeFile(Path, Encoded.Bytes.data(), Encoded.Bytes.size(), Error)) return false;
    Bytes_ += static_cast<int64_t>(Encoded.Bytes.size());
    return true;
  }
  bool Finish(bool, std::string&) override { return true; }
  int64_t OutputBytes() const override { return Bytes_; }

 private:
  std::string Directory_;
  TOutputGeometry Geometry_;
  int64_t Bytes_ = 0;
};

// One line per frame, each written at once: a reader sees frames as they come, and a reader that
// has had enough (head) stops the capture at the next frame.
class THashSink final : public TFrameSink {
 public:
  THashSink() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }
  void Encode(int32_t Number, const TMemorySurface& Frame, TEncodeRoom&, TEncodedFrame& Encoded) const override {
    char Line[40];
    const int Length = std::snprintf(Line, sizeof Line, "%d %016" PRIx64 "\n", Number, FrameHash(Frame));
    Encoded.Bytes.assign(Line, Line + Length);
  }
  bool Write(int32_t, const TMemorySurface&, const TEncodedFrame& Encoded, std::string& Error) override {
    // A failed write can leave fwrite's count whole and nothing to flush: the stream's error says it.
    if (std::fwrite(Encoded.Bytes.data(), 1, Encoded.Bytes.size(), stdout) == Encoded.Bytes.size() &&
        std::fflush(stdout) == 0 && !std::ferror(stdout))
      return true;
    return Failed(Error);
  }
  bool Finish(bool, std::string& Error) override { return std::fflush(stdout) == 0 || Failed(Error); }

 private:
  static bool Failed(std::string& Error) {
    // As standard tools do when their reader is gone: end quietly, by the signal itself.
    if (errno == EPIPE) {
      // EPIPE is seen only when SIGPIPE does not end the process, so the default action is
      // restored first; otherwise raise would have no effect.
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
    }
    Error = std::string("cannot write the hashes to standard output: ") + std::strerror(errno);
    return false;
  }
};

}  // namespace

std::unique_ptr<TFrameSink> MakePngSink(const std::string& Directory, const TOutputGeometry& Geometry,
                                        std::string& Error) {
  if (mkdir(Directory.c_str(), 0777) != 0 && errno != EEXIST) {
    Error = "cannot create directory " + Directory + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat Info {};
  if (stat(Directory.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode)) {
    Error = Directory + " is not a directory";
    return nullptr;
  }
  if (!ProbeWritable(Directory, Error)) return nullptr;
  return std::make_unique<TPngSink>(Directory, Geometry);
}

std::unique_ptr<TFrameSink> MakeHashSink() { return std::make_unique<THashSink>(); }
