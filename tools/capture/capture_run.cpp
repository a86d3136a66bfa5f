// SPDX-License-Identifier: MIT
#include "tools/capture/capture_run.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "frame/frame_cycle.h"
#include "frame/frame_timing.h"
#include "frame/memory_surface.h"
#include "music/mp3_decoder.h"
#include "raster/view_size.h"
#include "tools/capture/capture_player.h"
#include "tools/capture/video_sink.h"

namespace {

using TClock = std::chrono::steady_clock;

// Carries out one capture: it settles the frame range, length and geometry, makes the sink, moves
// past the unwanted frames, renders the rest and words the result. The seek has to come before the
// rendering, because SkipFrames and RenderFrame work on state that is not passed to them and
// carries on from call to call. With several jobs the drawing thread passes slots through a queue
// to the workers of TEncoders and takes them back in frame order, under one mutex. TCaptureTotals
// gathers figures from the seek and the render loop for the summary.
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
      Error = "cannot decode " + *Options.MusicFile + ": " + Error;
      return false;
    }
    Plan.LengthMs = LengthMs;
  }
  Plan.From = Options.From;
  Plan.Last = Options.To.value_or(static_cast<int32_t>(LastFrameForLength(Plan.LengthMs)));
  if (Plan.Last < Plan.From) {
    Error = "bad range: the demo ends at frame " + std::to_string(Plan.Last) + ", before --from";
    return false;
  }
  Plan.Geometry = OutputGeometryFor(Options);
  Plan.Jobs = Options.Jobs > 0 ? Options.Jobs : DefaultJobs();
  return true;
}

std::unique_ptr<TFrameSink> MakeSink(const TCaptureOptions& Options, const TCapturePlan& Plan, std::string& Error) {
  // An empty Error beside a null result means that no output was named, so text left by an earlier
  // step has to go first.
  Error.clear();
  if (Options.PngDirectory) return MakePngSink(*Options.PngDirectory, Plan.Geometry, Error);
  if (Options.Hash) return MakeHashSink();
  if (Options.VideoFile)
    return MakeVideoSink(TVideoRequest{*Options.VideoFile, Options.MusicFile, Plan.From, Plan.Last, Plan.Geometry,
                                       VideoCodecFor(Options), Options.Chroma444, Options.Force, Options.KeepPartial},
                         Error);
  return nullptr;
}

void TProgress::Step(const char* What, int64_t Number, int64_t Last, int64_t Done, int64_t Total,
                     double Seconds) const {
  if (!Shown) return;
  const double Rate = Seconds > 0 ? static_cast<double>(Done) / Seconds : 0;
  const double Left = Rate > 0 ? static_cast<double>(Total - Done) / Rate : 0;
  constexpr int Width = 30;
  // Done is multiplied before the division, and in 64 bits: 50 of 200 frames give 30 * 50 / 200 =
  // 7 hashes and 23 blanks. At 5 seconds the rate is 10 frames/s and the 150 frames left take 15
  // s.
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
  // Plan.From 600001 leaves 600000 frames to pass, in steps of 262144, 262144 and 75712.
  // Interrupted is read between steps, so a step once begun is completed.
  for (int32_t Left = Frames; Left > 0 && !Interrupted;) {
    const int32_t Step = Left < SeekStep ? Left : SeekStep;
    SkipFrames(Step);
    Left -= Step;
    Shown.Step("seeking", Frames - Left, Frames, Frames - Left, Frames, SecondsSince(Start));
  }
  Shown.End();
  Totals.SeekSeconds = SecondsSince(Start);
}

namespace {

// One frame on its way: drawn on the drawing thread, encoded by a worker, written in order.
struct TSlot {
  TMemorySurface Frame{ViewWidth, ViewHeight};
  TEncodedFrame Encoded;
  int32_t Number = 0;
  // Busy means that the slot holds a frame not yet written; only the drawing thread reads or
  // clears it. Ready is set by a worker and read in WaitReady, both under the mutex.
  bool Busy = false, Ready = false;
};

// The workers of a run with more than one job: they take drawn slots in any order and mark them
// ready; the drawing thread writes ready slots in frame order. Destruction stops and joins them.
class TEncoders {
 public:
  TEncoders(const TFrameSink& Sink, int32_t Jobs) : Sink_(Sink) {
    for (int32_t Worker = 0; Worker < Jobs; ++Worker) Threads_.emplace_back([this] { Work(); });
  }
  ~TEncoders() {
    {
      const std::lock_guard<std::mutex> Lock(Mutex_);
      // Set under the lock: a worker that has just found nothing to do but is not asleep yet would
      // otherwise miss the wake-up, and join would wait for ever.
      Stop_ = true;
    }
    Waiting_.notify_all();
    for (std::thread& Thread : Threads_) Thread.join();
  }
  TEncoders(const TEncoders&) = delete;
  TEncoders& operator=(const TEncoders&) = delete;

  void Submit(TSlot& Slot) {
    {
      const std::lock_guard<std::mutex> Lock(Mutex_);
      Slot.Busy = true;
      Slot.Ready = false;
      // The queue holds the slot's address, so the slot must stay where it is, and its Frame and
      // Number must be filled in before this call and left alone until WaitReady returns.
      Queue_.push_back(&Slot);
    }
    Waiting_.notify_one();
  }
  void WaitReady(const TSlot& Slot) {
    std::unique_lock<std::mutex> Lock(Mutex_);
    Done_.wait(Lock, [&Slot] { return Slot.Ready; });
  }

 private:
  void Work() {
    TEncodeRoom Room;
    for (;;) {
      TSlot* Slot = nullptr;
      {
        std::unique_lock<std::mutex> Lock(Mutex_);
        Waiting_.wait(Lock, [this] { return Stop_ || !Queue_.empty(); });
        // An empty queue here means Stop_ is set. Slots queued before the stop are still encoded
        // first.
        if (Queue_.empty()) return;
        Slot = Queue_.front();
        Queue_.pop_front();
      }
      // Encoded outside the lock, or the workers would take turns. Several threads are in the same
      // const sink here, which it allows by answering true to Parallel().
      Sink_.Encode(Slot->Number, Slot->Frame, Room, Slot->Encoded);
      {
        const std::lock_guard<std::mutex> Lock(Mutex_);
        Slot->Ready = true;
      }
      Done_.notify_all();
    }
  }

  const TFrameSink& Sink_;
  std::vector<std::thread> Threads_;
  std::mutex Mutex_;
  std::condition_variable Waiting_, Done_;
  std::deque<TSlot*> Queue_;
  bool Stop_ = false;
};

}  // namespace

int32_t DefaultJobs() {
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned Cores = std::thread::hardware_concurrency();
  return Cores == 0 ? 1 : static_cast<int32_t>(std::min<unsigned>(Cores, MaxJobs));
}

bool RenderFrames(const TCapturePlan& Plan, TFrameSink* Sink, const std::atomic<bool>& Interrupted,
                  const TProgress& Progress, TCaptureTotals& Totals, std::string& Error) {
  TCapturePlayer Player(static_cast<int32_t>(Plan.LengthMs));
  const auto Start = TClock::now();
  const int64_t Total = int64_t{Plan.Last} - Plan.From + 1;
  // One job draws, encodes and writes each frame in turn; more draw ahead of the writing by two
  // frames a worker, so that each worker always has the next one.
  const bool Parallel = Sink && Sink->Parallel() && Plan.Jobs > 1;
  // The slots form a ring. With 4 jobs there are 8: the ninth frame comes back to slot 0, and if
  // that is still Busy its frame, the oldest one, is written first. That keeps the output in order
  // and bounds the frames held in memory.
  std::vector<TSlot> Slots(Parallel ? static_cast<size_t>(Plan.Jobs) * 2 : 1);
  std::optional<TEncoders> Encoders;
  // Encoders is declared after Slots and so destroyed before it, which joins the workers while
  // their slots still exist.
  if (Parallel) Encoders.emplace(*Sink, Plan.Jobs);
  TEncodeRoom Room;
  bool Done = true;
  int64_t Drawn = 0, Written = 0;
  // Writes the oldest frame drawn; false when the sink fails.
  const auto WriteOldest = [&] {
    TSlot& Slot = Slots[static_cast<size_t>(Written % static_cast<int64_t>(Slots.size()))];
    if (Encoders) Encoders->WaitReady(Slot);
    Slot.Busy = false;
    if (!Sink->Write(Slot.Number, Slot.Frame, Slot.Encoded, Error)) return false;
    ++Written;
    ++Totals.Written;
    if (Slot.Number % 15 == 0 || Slot.Number == Plan.Last)
      Progress.Step("frame", Slot.Number, Plan.Last, Slot.Number - int64_t{Plan.From} + 1, Total, SecondsSince(Start));
    return true;
  };
  for (int32_t Frame = Plan.From; Frame <= Plan.Last && !Interrupted && Done; ++Frame) {
    TSlot& Slot = Slots[static_cast<size_t>(Drawn % static_cast<int64_t>(Slots.size()))];
    if (Slot.Busy && !WriteOldest()) {
      Done = false;
      break;
    }
    Player.SetFrame(Frame);
    try {
      RenderFrame(Slot.Frame, &Player);
    } catch (const std::exception& Failure) {
      Error = "frame " + std::to_string(Frame) + ": " + Failure.what();
      Done = false;
      break;
    }
    ++Totals.Rendered;
    ++Drawn;
    Slot.Number = Frame;
    if (!Sink) {
      if (Frame % 15 == 0 || Frame == Plan.Last)
        Progress.Step("frame", Frame, Plan.Last, Frame - int64_t{Plan.From} + 1, Total, SecondsSince(Start));
    } else if (Encoders) {
      Encoders->Submit(Slot);
    } else {
      Sink->Encode(Frame, Slot.Frame, Room, Slot.Encoded);
      Slot.Busy = true;
      if (!WriteOldest()) Done = false;
    }
    // With Last at INT32_MAX the loop condition would hold for ever and the increment would
    // overflow.
    if (Frame == INT32_MAX) break;
  }
  // The frames drawn are written, also after Ctrl-C: each was whole when it was drawn.
  while (Done && Sink && Written < Drawn) Done = WriteOldest();
  // Joins the workers before Finish, so that none is still encoding when the sink is ended.
  Encoders.reset();
  Progress.End();
  Totals.Seconds = SecondsSince(Start);
  Totals.Interrupted = Interrupted;
  if (!Done && Sink) {
    // Finish gets a string of its own, which keeps the first failure's reason in Error. After a
    // success the sink is left for the caller to finish.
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
