// velkor-capture: renders frames of the demo headlessly through the same frame cycle as the
// program, into an in-memory back buffer, and writes them as PNG files, hash lines or a video.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/frame_cycle.h"
#include "frame/frame_scaling.h"
#include "frame/memory_surface.h"
#include "overlays/decimal_separator.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_player.h"
#include "tools/capture/frame_sinks.h"
#include "tools/capture/music_length.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

std::atomic<bool> Interrupted{false};

void OnInterrupt(int) { Interrupted = true; }

int Fail(int Code, const std::string& Message) {
  std::fprintf(stderr, "velkor-capture: %s\n", Message.c_str());
  return Code;
}

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

void ShowProgress(int32_t Frame, int32_t From, int32_t Last, TClock::time_point Start, const char* What) {
  const double Done = static_cast<double>(Frame - From + 1);
  const double Total = static_cast<double>(int64_t{Last} - From + 1);
  const double Elapsed = SecondsSince(Start);
  const double Rate = Elapsed > 0 ? Done / Elapsed : 0;
  const double Left = Rate > 0 ? (Total - Done) / Rate : 0;
  const int Width = 30;
  const int Filled = static_cast<int>(Width * Done / Total);
  std::fprintf(stderr, "\r[%.*s%*s] %s %d/%d %3d%% %6.1f frames/s, %4.0f s left ", Filled,
               "##############################", Width - Filled, "", What, Frame, Last,
               static_cast<int>(100 * Done / Total), Rate, Left);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> Arguments(argv + 1, argv + argc);
  TCaptureOptions Options;
  std::string Error;
  if (!ParseCaptureOptions(Arguments, Options, Error)) return Fail(ExitUsage, Error);
  if (Options.Help) {
    std::fputs(CaptureUsage, stdout);
    return 0;
  }

  int64_t LengthMs = Options.LengthMs.value_or(0);
  if (Options.MusicFile && !ReadMusicLengthMs(*Options.MusicFile, LengthMs, Error)) return Fail(ExitUsage, Error);
  const int32_t Last = Options.To.value_or(static_cast<int32_t>(LastFrameForLength(LengthMs)));
  if (Last < Options.From)
    return Fail(ExitUsage, "bad range: the demo ends at frame " + std::to_string(Last) + ", before --from");

  const TOutputGeometry Geometry = OutputGeometryFor(Options);

  std::unique_ptr<TFrameSink> Sink;
  if (Options.PngDirectory) {
    Sink = MakePngSink(*Options.PngDirectory, Error);
  } else if (Options.Hash) {
    Sink = MakeHashSink();
  } else if (Options.VideoFile) {
    Sink = MakeVideoSink(TVideoRequest{*Options.VideoFile, Options.MusicFile, Options.From, Last, Geometry.Width,
                                       Geometry.Height, Options.Lossless, Options.Force, Options.KeepPartial},
                         Error);
  }
  if (!Sink && (Options.PngDirectory || Options.VideoFile)) return Fail(ExitUsage, Error);

  // The countdown follows the user's numeric locale, as in the program.
  SetDecimalSeparator(DecimalSeparatorFromLocale());
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  std::signal(SIGPIPE, SIG_IGN);

  TMemorySurface BackBuffer(CaptureWidth, CaptureHeight);
  TFrameScaler Scaler(Geometry);
  TCapturePlayer Player(static_cast<int32_t>(LengthMs));
  const bool Progress = isatty(STDERR_FILENO) != 0;
  // Only the particles carry state from frame to frame, so a seek draws nothing. A seek of many
  // millions of frames takes seconds: it goes in steps that show progress and heed Ctrl-C.
  const auto SeekStart = TClock::now();
  constexpr int32_t SeekStep = 1 << 18;
  for (int32_t Left = Options.From - 1; Left > 0 && !Interrupted;) {
    const int32_t Step = Left < SeekStep ? Left : SeekStep;
    SkipFrames(Step);
    Left -= Step;
    if (Progress && Options.From - 1 > SeekStep) ShowProgress(Options.From - 1 - Left, 1, Options.From - 1, SeekStart, "seeking");
  }
  if (Progress && Options.From - 1 > SeekStep) std::fputc('\n', stderr);
  const double SeekSeconds = SecondsSince(SeekStart);
  const auto Start = TClock::now();
  int64_t Rendered = 0, Written = 0;
  for (int32_t Frame = Options.From; Frame <= Last && !Interrupted; ++Frame) {
    Player.SetFrame(Frame);
    try {
      RenderFrame(BackBuffer, &Player);
    } catch (const std::exception& Failure) {
      return Fail(ExitFailed, "frame " + std::to_string(Frame) + ": " + Failure.what());
    }
    ++Rendered;
    if (Sink) {
      if (!Sink->Frame(Frame, Scaler.Scale(BackBuffer), Error)) {
        std::string Ignored;
        Sink->Finish(true, Ignored);
        return Fail(ExitFailed, Error);
      }
      ++Written;
    }
    if (Progress && (Frame % 15 == 0 || Frame == Last)) ShowProgress(Frame, Options.From, Last, Start, "frame");
    if (Frame == INT32_MAX) break;
  }
  if (Progress) std::fputc('\n', stderr);
  if (Sink && !Sink->Finish(Interrupted, Error)) return Fail(ExitFailed, Error);

  const double Seconds = SecondsSince(Start);
  std::fprintf(stderr, "velkor-capture: %srendered %" PRId64 " frames (%" PRId64 " written) in %.2f s (%.1f frames/s)",
               Interrupted ? "interrupted, " : "", Rendered, Written, Seconds,
               Seconds > 0 ? static_cast<double>(Rendered) / Seconds : 0.0);
  if (Options.From > 1) std::fprintf(stderr, " after a seek past %d frames in %.2f s", Options.From - 1, SeekSeconds);
  if (!Sink) std::fputs(" (no output chosen)", stderr);
  if (Sink && Sink->OutputBytes() > 0) std::fprintf(stderr, ", %" PRId64 " bytes written", Sink->OutputBytes());
  std::fputc('\n', stderr);
  return Interrupted ? ExitInterrupted : 0;
}
