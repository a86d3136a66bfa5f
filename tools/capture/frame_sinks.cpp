// SPDX-License-Identifier: MIT
#include "tools/capture/frame_sinks.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "frame/frame_export.h"
#include "frame/frame_timing.h"
#include "frame/picture_scaler.h"
#include "frame/row_scaler.h"
#include "raster/view_size.h"
#include "tools/capture/ffmpeg_process.h"
#include "tools/capture/music_span.h"
#include "tools/capture/png_writer.h"
#include "tools/capture/video_formats.h"
#include "tools/capture/whole_file.h"

namespace {

bool ProbeWritable(const std::string& Directory, std::string& Error) {
  const std::string Probe = Directory + "/.velkor-capture-probe";
  FILE* File = std::fopen(Probe.c_str(), "wb");
  if (!File) {
    Error = "cannot write into " + Directory + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(File);
  std::remove(Probe.c_str());
  return true;
}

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
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
    }
    Error = std::string("cannot write the hashes to standard output: ") + std::strerror(errno);
    return false;
  }
};

// A picture for ffmpeg as its rows are handed over: each frame row is scaled across once, into an
// output row with its border, and the parts name that row as often as the scale shows it, and a
// black row for the border above and below; so only a frame row's worth of each block row is
// written, and the rest of the picture costs nothing but ffmpeg's own read.
class TRowPicture {
 public:
  TRowPicture(const TOutputGeometry& Geometry, const uint32_t* Black)
      : Width_(Geometry.Width),
        Left_(Geometry.Left),
        Rows_(static_cast<size_t>(Geometry.Width) * ViewHeight + TRowScaler::ShortRun - 1, 0) {
    const size_t RowBytes = static_cast<size_t>(Width_) * 4;
    for (int32_t Y = 0; Y < Geometry.Height; ++Y) {
      const int32_t Row = Y - Geometry.Top;
      const bool Shown = Row >= 0 && Row < ViewHeight * Geometry.Scale;
      const uint32_t* From = Shown ? RowAt(Row / Geometry.Scale) : Black;
      Parts_.push_back(iovec{const_cast<uint32_t*>(From), RowBytes});
    }
  }
  // Frame's rows scaled across by Columns (the border left black).
  void Scale(const TMemorySurface& Frame, const TRowScaler& Columns) {
    for (int32_t Row = 0; Row < ViewHeight; ++Row) {
      uint32_t* Out = RowAt(Row) + Left_;
      Columns.Scale(Frame.Row(Row), Out);
      // The last run may have been written past the frame's width, into the border.
      const int32_t Right = Left_ + Columns.Width();
      std::fill(RowAt(Row) + Right, RowAt(Row) + std::min(Width_, Right + TRowScaler::ShortRun - 1), 0u);
    }
  }
  const std::vector<iovec>& Parts() const { return Parts_; }

 private:
  uint32_t* RowAt(int32_t Row) { return Rows_.data() + static_cast<size_t>(Row) * static_cast<size_t>(Width_); }

  int32_t Width_, Left_;
  // One output row per frame row, and room for the last run's excess past the last.
  std::vector<uint32_t> Rows_;
  std::vector<iovec> Parts_;
};

// The picture goes to ffmpeg's standard input, the music's samples over the frames' span to its
// descriptor 3, each from a thread of its own, so that neither input waits for the other and the
// next picture is drawn and scaled while ffmpeg reads this one.
class TVideoSink final : public TFrameSink {
 public:
  TVideoSink(TVideoRequest Request, std::string Temporary)
      : Request_(std::move(Request)),
        Temporary_(std::move(Temporary)),
        Black_(static_cast<size_t>(Request_.Geometry.Width), 0),
        Columns_(TPictureScaler::Taps(ViewWidth, ViewWidth * Request_.Geometry.Scale, Request_.Geometry.Scale),
                 ViewWidth),
        Pictures_{TRowPicture(Request_.Geometry, Black_.data()), TRowPicture(Request_.Geometry, Black_.data()),
                  TRowPicture(Request_.Geometry, Black_.data())} {
    Writer_ = std::thread([this] { HandOverPictures(); });
  }
  ~TVideoSink() override {
    if (!Finished_) {
      std::string Ignored;
      EndSound(true);
      Ffmpeg.Finish(Ignored);
      std::remove(Temporary_.c_str());
    }
  }

  void StartSound(std::unique_ptr<TMusicSpan> Span) {
    Span_ = std::move(Span);
    Sound_ = std::thread([this] {
      constexpr int64_t Chunk = 4096;
      std::vector<int16_t> Samples(static_cast<size_t>(Chunk * MusicChannels));
      // A write that fails means ffmpeg stopped; its own message says why.
      for (int64_t Got; !StopSound_ && (Got = Span_->Read(Samples.data(), Chunk)) > 0;)
        if (!Ffmpeg.WriteSound(Samples.data(), static_cast<size_t>(Got) * MusicChannels * sizeof(int16_t))) break;
      Ffmpeg.CloseSoundInput();
    });
  }

  bool Parallel() const override { return false; }
  void Encode(int32_t, const TMemorySurface&, TEncodeRoom&, TEncodedFrame&) const override {}

  bool Write(int32_t, const TMemorySurface& Frame, const TEncodedFrame&, std::string& Error) override {
    // Pictures in turn: a picture's pages are ffmpeg's until the next one has been handed over
    // (see HandOver), so the one after that may be scaled into while the writer hands over.
    std::unique_lock<std::mutex> Lock(Mutex_);
    Changed_.wait(Lock, [this] { return Failed_ || Handed_ + 1 >= Queued_; });
    if (Failed_) {
      Error = WriterError_ + ": " + Ffmpeg.LastMessages();
      return false;
    }
    TRowPicture& Picture = Pictures_[Queued_ % PictureCount];
    Lock.unlock();
    Picture.Scale(Frame, Columns_);
    Lock.lock();
    ++Queued_;
    Changed_.notify_all();
    return true;
  }

  bool Finish(bool Interrupted, std::string& Error) override {
    Finished_ = true;
    EndSound(Interrupted);
    const bool Encoded = Ffmpeg.Finish(Error);
    if (!Encoded) Error += ": " + Ffmpeg.LastMessages();
    const bool Keep = Encoded && (!Interrupted || Request_.KeepPartial);
    if (!Keep) {
      std::remove(Temporary_.c_str());
      return Encoded;
    }
    if (std::rename(Temporary_.c_str(), Request_.Output.c_str()) != 0) {
      Error = "cannot move the video to " + Request_.Output + ": " + std::strerror(errno);
      std::remove(Temporary_.c_str());
      return false;
    }
    return true;
  }

  int64_t OutputBytes() const override {
    struct stat Info {};
    if (stat(Request_.Output.c_str(), &Info) == 0 && Finished_) return Info.st_size;
    if (stat(Temporary_.c_str(), &Info) == 0) return Info.st_size;
    return 0;
  }

  TFfmpegProcess Ffmpeg;

 private:
  void HandOverPictures() {
    std::unique_lock<std::mutex> Lock(Mutex_);
    for (;;) {
      Changed_.wait(Lock, [this] { return Closing_ || Handed_ < Queued_; });
      if (Handed_ == Queued_) return;
      const TRowPicture& Picture = Pictures_[Handed_ % PictureCount];
      Lock.unlock();
      std::string Error;
      const bool Handed = Ffmpeg.HandOver(Picture.Parts(), Error);
      Lock.lock();
      if (!Handed) {
        Failed_ = true;
        WriterError_ = Error;
        Changed_.notify_all();
        return;
      }
      ++Handed_;
      Changed_.notify_all();
    }
  }

  // The pictures queued are handed over, then the picture's end: ffmpeg reads the rest of the
  // sound only once it has all frames.
  void EndSound(bool Interrupted) {
    {
      const std::lock_guard<std::mutex> Lock(Mutex_);
      Closing_ = true;
    }
    Changed_.notify_all();
    if (Writer_.joinable()) Writer_.join();
    if (Interrupted) StopSound_ = true;
    Ffmpeg.CloseInput();
    if (Sound_.joinable()) Sound_.join();
  }

  TVideoRequest Request_;
  std::string Temporary_;
  std::vector<uint32_t> Black_;  // a border row, above and below the frame
  TRowScaler Columns_;
  static constexpr int64_t PictureCount = 3;
  TRowPicture Pictures_[PictureCount];
  std::thread Writer_;
  std::mutex Mutex_;
  std::condition_variable Changed_;
  int64_t Queued_ = 0, Handed_ = 0;  // pictures scaled, and handed over to ffmpeg
  bool Closing_ = false, Failed_ = false;
  std::string WriterError_;
  std::unique_ptr<TMusicSpan> Span_;
  std::thread Sound_;
  std::atomic<bool> StopSound_{false};
  bool Finished_ = false;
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

std::vector<std::string> VideoArguments(const TVideoRequest& Request, const TVideoEncoding& Encoding,
                                        const std::string& Temporary) {
  const std::string Rate = std::to_string(FramesPerSecond);
  const TOutputGeometry& Size = Request.Geometry;
  std::vector<std::string> Arguments = {"-hide_banner",
                                        "-nostats",
                                        "-loglevel",
                                        "error",
                                        "-y",
                                        "-f",
                                        "rawvideo",
                                        "-pix_fmt",
                                        "bgr0",
                                        "-video_size",
                                        std::to_string(Size.Width) + "x" + std::to_string(Size.Height),
                                        "-framerate",
                                        Rate,
                                        "-i",
                                        "pipe:0"};
  if (Request.Music) {
    Arguments.insert(Arguments.end(), {"-f", "s16le", "-ar", std::to_string(MusicRate), "-ac",
                                       std::to_string(MusicChannels), "-i", "pipe:3"});
  }
  Arguments.insert(Arguments.end(), {"-map", "0:v:0"});
  if (Request.Music) Arguments.insert(Arguments.end(), {"-map", "1:a:0"});
  Arguments.insert(Arguments.end(), Encoding.Video.begin(), Encoding.Video.end());
  if (Request.Music) Arguments.insert(Arguments.end(), Encoding.Audio.begin(), Encoding.Audio.end());
  Arguments.insert(Arguments.end(), {"-f", Encoding.Muxer});
  Arguments.insert(Arguments.end(), Encoding.Muxing.begin(), Encoding.Muxing.end());
  Arguments.insert(Arguments.end(), {"-r", Rate, Temporary});
  return Arguments;
}

namespace {

// What this ffmpeg can encode, asked before anything is drawn.
bool CheckEncoders(const std::string& Ffmpeg, const TVideoRequest& Request, const TVideoEncoding& Encoding,
                   std::string& Error) {
  TFfmpegProcess Lister;
  std::string Failure;
  if (!Lister.Start(Ffmpeg, {"-hide_banner", "-encoders"}, false, Error) || !Lister.Finish(Failure)) {
    if (Error.empty()) Error = "cannot ask ffmpeg for its encoders: " + Failure + ": " + Lister.LastMessages();
    return false;
  }
  const std::string Listing = Lister.Messages();
  for (const std::string* Encoder : {&Encoding.VideoEncoder, Request.Music ? &Encoding.AudioEncoder : nullptr}) {
    if (Encoder && !HasEncoder(Listing, *Encoder)) {
      Error = "this ffmpeg has no encoder " + *Encoder + " for --codec " + Request.Codec +
              " (Debian's package ffmpeg has it)";
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<TFrameSink> MakeVideoSink(const TVideoRequest& Request, std::string& Error) {
  TVideoEncoding Encoding;
  if (!ChooseEncoding(Request.Codec, Request.Chroma444, Request.Output, Encoding, Error)) return nullptr;
  const auto Ffmpeg = FindOnPath("ffmpeg");
  if (!Ffmpeg) {
    Error = "ffmpeg was not found on the PATH (install the Debian package ffmpeg)";
    return nullptr;
  }
  struct stat Info {};
  if (stat(Request.Output.c_str(), &Info) == 0) {
    if (!S_ISREG(Info.st_mode)) {
      Error = Request.Output + " exists and is not a file";
      return nullptr;
    }
    if (!Request.Force) {
      Error = Request.Output + " exists (use --force to overwrite it)";
      return nullptr;
    }
  }
  const size_t Slash = Request.Output.rfind('/');
  const std::string Directory = Slash == std::string::npos ? "." : Request.Output.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Request.Output : Request.Output.substr(Slash + 1);
  if (Name.empty()) {
    Error = Request.Output + " names a directory, not a file";
    return nullptr;
  }
  if (!ProbeWritable(Directory, Error) || !CheckEncoders(*Ffmpeg, Request, Encoding, Error)) return nullptr;
  std::unique_ptr<TMusicSpan> Span;
  if (Request.Music) {
    Span = std::make_unique<TMusicSpan>();
    if (!Span->Open(*Request.Music, Request.From, Request.To, Error)) return nullptr;
  }
  const std::string Temporary =
      (Slash == std::string::npos ? std::string() : Directory) + "." + Name + ".velkor-partial";
  auto Sink = std::make_unique<TVideoSink>(Request, Temporary);
  if (!Sink->Ffmpeg.Start(*Ffmpeg, VideoArguments(Request, Encoding, Temporary), Span != nullptr, Error))
    return nullptr;
  if (Span) Sink->StartSound(std::move(Span));
  return Sink;
}
