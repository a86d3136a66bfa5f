// SPDX-License-Identifier: MIT
#include "tools/capture/video_sink.h"

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "music/mp3_decoder.h"
#include "tools/capture/ffmpeg_process.h"
#include "tools/capture/music_span.h"
#include "tools/capture/picture_pipe.h"
#include "tools/capture/video_formats.h"
#include "tools/capture/whole_file.h"

namespace {

// The picture goes to ffmpeg's standard input, the music's samples over the frames' span to its
// descriptor 3, each from a thread of its own, so that neither input waits for the other and the
// next picture is drawn and scaled while ffmpeg reads this one.
class TVideoSink final : public TFrameSink {
 public:
  explicit TVideoSink(TVideoRequest Request) : Request_(std::move(Request)), Output_(Request_.Output) {}
  ~TVideoSink() override {
    if (Finished_) return;
    std::string Ignored;
    EndInputs(true);
    Ffmpeg_.Finish(Ignored);
  }
  TVideoSink(const TVideoSink&) = delete;
  TVideoSink& operator=(const TVideoSink&) = delete;

  bool Start(const std::string& Ffmpeg, const TVideoEncoding& Encoding, std::unique_ptr<TMusicSpan> Span,
             std::string& Error) {
    const TOutputGeometry& Size = Request_.Geometry;
    if (!Ffmpeg_.Start(Ffmpeg, VideoArguments(Encoding, Size.Width, Size.Height, Span != nullptr, Output_.Partial()),
                       Span != nullptr, Error))
      return false;
    Pictures_.emplace(Size, Ffmpeg_.Input());
    if (Span) StartSound(std::move(Span));
    return true;
  }

  bool Parallel() const override { return false; }
  void Encode(int32_t, const TMemorySurface&, TEncodeRoom&, TEncodedFrame&) const override {}

  bool Write(int32_t, const TMemorySurface& Frame, const TEncodedFrame&, std::string& Error) override {
    if (Pictures_->Put(Frame, Error)) return true;
    Error += ": " + Ffmpeg_.LastMessages();
    return false;
  }

  bool Finish(bool Interrupted, std::string& Error) override {
    Finished_ = true;
    EndInputs(Interrupted);
    const bool Encoded = Ffmpeg_.Finish(Error);
    if (!Encoded) Error += ": " + Ffmpeg_.LastMessages();
    if (Encoded && (!Interrupted || Request_.KeepPartial)) return Output_.Commit(Error);
    Output_.Discard();
    return Encoded;
  }

  int64_t OutputBytes() const override {
    struct stat Info {};
    if (stat(Request_.Output.c_str(), &Info) == 0 && Finished_) return Info.st_size;
    if (stat(Output_.Partial().c_str(), &Info) == 0) return Info.st_size;
    return 0;
  }

 private:
  void StartSound(std::unique_ptr<TMusicSpan> Span) {
    Span_ = std::move(Span);
    Sound_ = std::thread([this] {
      constexpr int64_t Chunk = 4096;
      std::vector<int16_t> Samples(static_cast<size_t>(Chunk * MusicChannels));
      // A write that fails means ffmpeg stopped; its own message says why.
      for (int64_t Got; !StopSound_ && (Got = Span_->Read(Samples.data(), Chunk)) > 0;)
        if (!Ffmpeg_.WriteSound(Samples.data(), static_cast<size_t>(Got) * MusicChannels * sizeof(int16_t))) break;
      Ffmpeg_.CloseSoundInput();
    });
  }

  // The pictures queued are handed over, then the picture's end: ffmpeg reads the rest of the
  // sound only once it has all frames.
  void EndInputs(bool Interrupted) {
    if (Pictures_) Pictures_->Close();
    if (Interrupted) StopSound_ = true;
    Ffmpeg_.CloseInput();
    if (Sound_.joinable()) Sound_.join();
  }

  TVideoRequest Request_;
  // Both before ffmpeg, so that they outlive it: the file it leaves is removed only after it has
  // ended, and the pictures' pages are its own until then.
  TPartialFile Output_;
  std::optional<TPicturePipe> Pictures_;
  TFfmpegProcess Ffmpeg_;
  std::unique_ptr<TMusicSpan> Span_;
  std::thread Sound_;
  std::atomic<bool> StopSound_{false};
  bool Finished_ = false;
};

// What this ffmpeg can encode, asked before anything is drawn.
bool AskForEncoders(const std::string& Ffmpeg, const TVideoEncoding& Encoding, bool Sound, std::string& Error) {
  TFfmpegProcess Lister;
  std::string Failure;
  if (!Lister.Start(Ffmpeg, {"-hide_banner", "-encoders"}, false, Error) || !Lister.Finish(Failure)) {
    if (Error.empty()) Error = "cannot ask ffmpeg for its encoders: " + Failure + ": " + Lister.LastMessages();
    return false;
  }
  return CheckEncoders(Lister.Messages(), Encoding, Sound, Error);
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
  const TPathParts Parts = SplitPath(Request.Output);
  if (Parts.Name.empty()) {
    Error = Request.Output + " names a directory, not a file";
    return nullptr;
  }
  if (!ProbeWritable(Parts.Directory.empty() ? "." : Parts.Directory, Error) ||
      !AskForEncoders(*Ffmpeg, Encoding, Request.Music.has_value(), Error))
    return nullptr;
  std::unique_ptr<TMusicSpan> Span;
  if (Request.Music) {
    Span = std::make_unique<TMusicSpan>();
    if (!Span->Open(*Request.Music, Request.From, Request.To, Error)) return nullptr;
  }
  auto Sink = std::make_unique<TVideoSink>(Request);
  if (!Sink->Start(*Ffmpeg, Encoding, std::move(Span), Error)) return nullptr;
  return Sink;
}
