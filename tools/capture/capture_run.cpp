// SPDX-License-Identifier: MIT
#include "tools/capture/capture_run.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <exception>

#include "frame/frame_cycle.h"
#include "frame/frame_timing.h"
#include "frame/memory_surface.h"
#include "music/mp3_decoder.h"
#include "raster/view_size.h"
#include "tools/capture/capture_player.h"

namespace {

using TClock = std::chrono::steady_clock;

// Carries one capture from options to summary line. The options become a plan, a sink is made from
// both, the frames before the first are skipped, and the loop renders each frame, scales it and
// hands it to the sink. The plan must come first, because the sink and the loop read its range and
// geometry, and the seek must come before the loop so that the drawing starts from the right
// state. TCaptureTotals collects counts and times on the way for CaptureSummary.
double SecondsSince(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

// A seek of many millions of frames takes seconds: it goes in steps that show progress and heed
// Ctrl-C. Shorter seeks show none.
constexpr int32_t SeekStep = 1 << 18;

}  // namespace

bool PlanCapture(const TCaptureOptions& Options, TCapturePlan& Plan, std::string& Error) {
  Plan.LengthMs = Options.LengthMs.value_or(0);
  if (Options.MusicFile) {
    int32_t LengthMs = 0;
    if (!MusicLengthMs(*Options.MusicFile, LengthMs, Error)) {
      // Error is read on the right before it is replaced, so the decoder's own reason stays at the
      // end of the message.
      Error = "cannot decode " + *Options.MusicFile + ": " + Error;
      return false;
    }
    Plan.LengthMs = LengthMs;
  }
  Plan.From = Options.From;
  Plan.Last = Options.To.value_or(static_cast<int32_t>(LastFrameForLength(Plan.LengthMs)));
  // Parsing can compare only a given --to with --from. An end taken from the music is known just
  // here: --from 5000 with music that ends at frame 4000 is refused.
  if (Plan.Last < Plan.From) {
    Error = "bad range: the demo ends at frame " + std::to_string(Plan.Last) + ", before --from";
    return false;
  }
  Plan.Geometry = OutputGeometryFor(Options);
  return true;
}

std::unique_ptr<TFrameSink> MakeSink(const TCaptureOptions& Options, const TCapturePlan& Plan, std::string& Error) {
  // A null result with Error empty means that no output was chosen, so text left from an earlier
  // step must not remain.
  Error.clear();
  if (Options.PngDirectory) return MakePngSink(*Options.PngDirectory, Error);
  if (Options.Hash) return MakeHashSink();
  if (Options.VideoFile)
    return MakeVideoSink(TVideoRequest{*Options.VideoFile, Options.MusicFile, Plan.From, Plan.Last, Plan.Geometry.Width,
                                       Plan.Geometry.Height, Options.Lossless, Options.Force, Options.KeepPartial},
                         Error);
  return nullptr;
}

void TProgress::Step(const char* What, int64_t Number, int64_t Last, int64_t Done, int64_t Total,
                     double Seconds) const {
  if (!Shown) return;
  // With 300 of 900 frames done after 10 s, the rate is 30 and 600 / 30 leaves 20 s. Both
  // divisions are guarded, as the first call can come before the clock has moved.
  const double Rate = Seconds > 0 ? static_cast<double>(Done) / Seconds : 0;
  const double Left = Rate > 0 ? static_cast<double>(Total - Done) / Rate : 0;
  constexpr int Width = 30;
  // Total must be above 0. 300 of 900 fills 10 of the 30 places: the precision cuts the string of
  // # to 10 and the empty padded string supplies the other 20.
  const int Filled = static_cast<int>(Width * Done / Total);
  std::fprintf(stderr, "\r[%.*s%*s] %s %" PRId64 "/%" PRId64 " %3d%% %6.1f frames/s, %4.0f s left ", Filled,
               "##############################", Width - Filled, "", What, Number, Last,
               static_cast<int>(100 * Done / Total), Rate, Left);
}

void TProgress::End() const {
  if (Shown) std::fputc('\n', stderr);
}

void SeekToFirstFrame(const TCapturePlan& Plan, const std::atomic<bool>& Interrupted, const TProgress& Progress,
                      TCaptureTotals& Totals) {
  const auto Start = TClock::now();
  const int32_t Frames = Plan.From - 1;
  const TProgress Shown{Progress.Shown && Frames > SeekStep};
  // The flag is read between steps, so a Ctrl-C waits for at most one SkipFrames call. If it is
  // still set afterwards, RenderFrames draws nothing and records the interruption.
  for (int32_t Left = Frames; Left > 0 && !Interrupted;) {
    const int32_t Step = Left < SeekStep ? Left : SeekStep;
    SkipFrames(Step);
    Left -= Step;
    Shown.Step("seeking", Frames - Left, Frames, Frames - Left, Frames, SecondsSince(Start));
  }
  Shown.End();
  Totals.SeekSeconds = SecondsSince(Start);
}

// An interruption is no failure: the loop stops, the result is true and the sink stays open, so
// the caller still has to call Finish on it.
bool RenderFrames(const TCapturePlan& Plan, TFrameSink* Sink, const std::atomic<bool>& Interrupted,
                  const TProgress& Progress, TCaptureTotals& Totals, std::string& Error) {
  TMemorySurface BackBuffer(ViewWidth, ViewHeight);
  TFrameScaler Scaler(Plan.Geometry);
  TCapturePlayer Player(static_cast<int32_t>(Plan.LengthMs));
  const auto Start = TClock::now();
  const int64_t Total = int64_t{Plan.Last} - Plan.From + 1;
  bool Done = true;
  for (int32_t Frame = Plan.From; Frame <= Plan.Last && !Interrupted; ++Frame) {
    Player.SetFrame(Frame);
    try {
      RenderFrame(BackBuffer, &Player);
    } catch (const std::exception& Failure) {
      Error = "frame " + std::to_string(Frame) + ": " + Failure.what();
      Done = false;
      break;
    }
    // Counted before the sink runs, so a frame the sink refuses is rendered but not written.
    ++Totals.Rendered;
    if (Sink) {
      if (!Sink->Frame(Frame, Scaler.Scale(BackBuffer), Error)) {
        Done = false;
        break;
      }
      ++Totals.Written;
    }
    if (Frame % 15 == 0 || Frame == Plan.Last)
      Progress.Step("frame", Frame, Plan.Last, Frame - int64_t{Plan.From} + 1, Total, SecondsSince(Start));
    // When Last is INT32_MAX, the loop's ++Frame would overflow before its condition could end the
    // loop.
    if (Frame == INT32_MAX) break;
  }
  Progress.End();
  Totals.Seconds = SecondsSince(Start);
  Totals.Interrupted = Interrupted;
  // The sink's own complaint goes to Ignored, so that Error keeps the first cause.
  if (!Done && Sink) {
    std::string Ignored;
    Sink->Finish(true, Ignored);
  }
  return Done;
}

std::string CaptureSummary(const TCapturePlan& Plan, const TCaptureTotals& Totals, const TFrameSink* Sink) {
  char Text[256];
  int Length =
      std::snprintf(Text, sizeof Text, "%srendered %" PRId64 " frames (%" PRId64 " written) in %.2f s (%.1f frames/s)",
                    Totals.Interrupted ? "interrupted, " : "", Totals.Rendered, Totals.Written, Totals.Seconds,
                    Totals.Seconds > 0 ? static_cast<double>(Totals.Rendered) / Totals.Seconds : 0.0);
  std::string Summary(Text, static_cast<size_t>(Length));
  if (Plan.From > 1) {
    Length =
        std::snprintf(Text, sizeof Text, " after a seek past %d frames in %.2f s", Plan.From - 1, Totals.SeekSeconds);
    Summary.append(Text, static_cast<size_t>(Length));
  }
  if (!Sink) Summary += " (no output chosen)";
  if (Sink && Sink->OutputBytes() > 0) Summary += ", " + std::to_string(Sink->OutputBytes()) + " bytes written";
  return Summary;
}
