// SPDX-License-Identifier: MIT
#include "tools/capture/frame_sinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "frame/frame_export.h"
#include "frame/frame_timing.h"
#include "tools/capture/png_writer.h"

namespace {

// Turns rendered frames into numbered PNG files, hash lines on standard output or a video encoded
// by ffmpeg. The Make functions for files check the destination first, here by creating and
// deleting a small file, so a bad path is reported before any frame reaches a sink. Frame then
// runs once per picture, and Finish closes the output. A video grows under a temporary name beside
// its destination and is renamed only after ffmpeg has succeeded, so the destination is left alone
// until then.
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

// Each file is complete once Frame returns, so Finish has nothing to do and an interrupted capture
// keeps the frames it has.
class TPngSink final : public TFrameSink {
 public:
  explicit TPngSink(std::string Directory) : Directory_(std::move(Directory)) {}
  bool Frame(int32_t Number, const TMemorySurface& Surface, std::string& Error) override {
    char Name[32];
    // Frame 42 becomes /frame_0000042.png. The zeros keep names in frame order up to 9999999; a
    // ten-digit number still fits the buffer.
    std::snprintf(Name, sizeof Name, "/frame_%07d.png", Number);
    const std::string Path = Directory_ + Name;
    if (!WritePng(Path, Surface, Error)) return false;
    struct stat Info {};
    if (stat(Path.c_str(), &Info) == 0) Bytes_ += Info.st_size;
    return true;
  }
  bool Finish(bool, std::string&) override { return true; }
  int64_t OutputBytes() const override { return Bytes_; }

 private:
  std::string Directory_;
  int64_t Bytes_ = 0;
};

// One line per frame, each written at once: a reader sees frames as they come, and a reader that
// has had enough (head) stops the capture at the next frame.
class THashSink final : public TFrameSink {
 public:
  // setvbuf has to come before any other use of stdout, so this sink must be made before anything
  // is printed there.
  THashSink() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }
  bool Frame(int32_t Number, const TMemorySurface& Surface, std::string& Error) override {
    if (std::printf("%d %016" PRIx64 "\n", Number, FrameHash(Surface)) >= 0) return true;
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

class TVideoSink final : public TFrameSink {
 public:
  TVideoSink(TVideoRequest Request, std::string Temporary)
      : Request_(std::move(Request)), Temporary_(std::move(Temporary)) {}
  // Covers a sink dropped without Finish, also when ffmpeg never started. The child is waited for
  // before the file is removed, so it can no longer be writing to it.
  ~TVideoSink() override {
    if (!Finished_) {
      std::string Ignored;
      Ffmpeg.Finish(Ignored);
      std::remove(Temporary_.c_str());
    }
  }

  bool Frame(int32_t, const TMemorySurface& Surface, std::string& Error) override {
    for (int32_t Y = 0; Y < Surface.Height(); ++Y) {
      // Four bytes per pixel match the bgr0 input that VideoArguments declares: a row of 1920
      // pixels sends 7680 bytes. Going row by row does not require the rows to be adjacent in
      // memory.
      if (!Ffmpeg.Write(Surface.Row(Y), static_cast<size_t>(Surface.Width()) * 4, Error)) {
        Error += ": " + Ffmpeg.LastMessages();
        return false;
      }
    }
    return true;
  }

  bool Finish(bool Interrupted, std::string& Error) override {
    Finished_ = true;
    const bool Encoded = Ffmpeg.Finish(Error);
    if (!Encoded) Error += ": " + Ffmpeg.LastMessages();
    // A video cut short is kept only with KeepPartial. Dropping it is not a failure, so the result
    // below is still true if ffmpeg ended well.
    const bool Keep = Encoded && (!Interrupted || Request_.KeepPartial);
    if (!Keep) {
      std::remove(Temporary_.c_str());
      return Encoded;
    }
    // Both names are in the same directory, so the rename replaces an older file in one step
    // without copying.
    if (std::rename(Temporary_.c_str(), Request_.Output.c_str()) != 0) {
      Error = "cannot move the video to " + Request_.Output + ": " + std::strerror(errno);
      std::remove(Temporary_.c_str());
      return false;
    }
    return true;
  }

  int64_t OutputBytes() const override {
    struct stat Info {};
    // Before Finish this path may hold an older file that Force allows to be replaced, and its
    // size must not be counted as ours.
    if (stat(Request_.Output.c_str(), &Info) == 0 && Finished_) return Info.st_size;
    if (stat(Temporary_.c_str(), &Info) == 0) return Info.st_size;
    return 0;
  }

  // Public so that MakeVideoSink can start it once the sink exists and owns the clean-up.
  TFfmpegProcess Ffmpeg;

 private:
  TVideoRequest Request_;
  std::string Temporary_;
  bool Finished_ = false;
};

// Whole-number arithmetic keeps the decimal point independent of the locale and cuts off after
// microseconds. At 60 frames per second, 90 frames would give 1 and 30 * 1000000 / 60, so
// "1.500000".
std::string Seconds(int64_t Frames) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%" PRId64 ".%06" PRId64, Frames / FramesPerSecond,
                Frames % FramesPerSecond * 1000000 / FramesPerSecond);
  return Text;
}

}  // namespace

std::unique_ptr<TFrameSink> MakePngSink(const std::string& Directory, std::string& Error) {
  if (mkdir(Directory.c_str(), 0777) != 0 && errno != EEXIST) {
    Error = "cannot create directory " + Directory + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat Info {};
  // mkdir also reports EEXIST for a plain file, so the type is checked separately. stat follows
  // links, so a link to a directory is accepted.
  if (stat(Directory.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode)) {
    Error = Directory + " is not a directory";
    return nullptr;
  }
  if (!ProbeWritable(Directory, Error)) return nullptr;
  return std::make_unique<TPngSink>(Directory);
}

std::unique_ptr<TFrameSink> MakeHashSink() { return std::make_unique<THashSink>(); }

std::vector<std::string> VideoArguments(const TVideoRequest& Request, const std::string& Temporary) {
  const int64_t Frames = int64_t{Request.To} - Request.From + 1;
  const std::string Rate = std::to_string(FramesPerSecond);
  // ffmpeg applies options to the next input or output named, so their order matters. Raw video
  // has no header, hence the explicit pixel format, size and rate. -y only concerns a leftover
  // temporary file; MakeVideoSink has already decided about the real output.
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
                                        std::to_string(Request.Width) + "x" + std::to_string(Request.Height),
                                        "-framerate",
                                        Rate,
                                        "-i",
                                        "pipe:0"};
  if (Request.Music) {
    // Frame F is shown at FrameStartMs(F) of the music; the audio covers exactly the frames' time.
    Arguments.insert(Arguments.end(), {"-ss", Seconds(Request.From - 1), "-t", Seconds(Frames), "-i", *Request.Music});
  }
  // Explicit maps stop ffmpeg from choosing streams itself, which could pick cover art in the
  // music file as the picture.
  Arguments.insert(Arguments.end(), {"-map", "0:v:0"});
  if (Request.Music) Arguments.insert(Arguments.end(), {"-map", "1:a:0"});
  if (Request.Lossless) {
    Arguments.insert(Arguments.end(), {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "bgr0"});
    if (Request.Music) Arguments.insert(Arguments.end(), {"-c:a", "flac"});
    // The container must be named, because the temporary file's ending tells ffmpeg nothing.
    // Lossless output is Matroska whatever the output is called.
    Arguments.insert(Arguments.end(), {"-f", "matroska"});
  } else {
    // A low CRF keeps one-pixel lines and the thumbnails' pixels sharp.
    Arguments.insert(Arguments.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "12", "-tune", "animation",
                                       "-pix_fmt", "yuv420p"});
    if (Request.Music) Arguments.insert(Arguments.end(), {"-c:a", "aac", "-b:a", "192k"});
    // The comparison is exact: clip.mkv gives Matroska, while clip.MKV and clip.mov give MP4.
    const bool Matroska = Request.Output.size() >= 4 && Request.Output.substr(Request.Output.size() - 4) == ".mkv";
    Arguments.insert(Arguments.end(), {"-f", Matroska ? "matroska" : "mp4"});
    if (!Matroska) Arguments.insert(Arguments.end(), {"-movflags", "+faststart"});
  }
  Arguments.insert(Arguments.end(), {"-r", Rate, Temporary});
  return Arguments;
}

std::unique_ptr<TFrameSink> MakeVideoSink(const TVideoRequest& Request, std::string& Error) {
  const auto Ffmpeg = FindOnPath("ffmpeg");
  if (!Ffmpeg) {
    Error = "ffmpeg was not found on the PATH (install the Debian package ffmpeg)";
    return nullptr;
  }
  struct stat Info {};
  if (stat(Request.Output.c_str(), &Info) == 0) {
    // Refused even with Force, since the final rename would replace a device or pipe by an
    // ordinary file.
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
  // The slash is kept so that /clip.mp4 yields the root and not an empty string. For out/clip.mp4
  // the parts are out/ and clip.mp4, and the temporary file is out/.clip.mp4.velkor-partial.
  const std::string Directory = Slash == std::string::npos ? "." : Request.Output.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Request.Output : Request.Output.substr(Slash + 1);
  if (Name.empty()) {
    Error = Request.Output + " names a directory, not a file";
    return nullptr;
  }
  if (!ProbeWritable(Directory, Error)) return nullptr;
  const std::string Temporary =
      (Slash == std::string::npos ? std::string() : Directory) + "." + Name + ".velkor-partial";
  auto Sink = std::make_unique<TVideoSink>(Request, Temporary);
  // On failure the sink is destroyed on return, and its destructor removes whatever was left
  // behind.
  if (!Sink->Ffmpeg.Start(*Ffmpeg, VideoArguments(Request, Temporary), Error)) return nullptr;
  return Sink;
}
