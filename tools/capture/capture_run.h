// SPDX-License-Identifier: MIT
// One capture, in the steps velkor-capture takes: the frames and the music length that the options
// ask for, the sink they name, the seek past the frames before the first, the render loop and the
// summary line. Nothing here exits or reads the command line; failures return false with a
// one-line reason. Interrupted (Ctrl-C) ends the seek and the render loop early, keeping what is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/capture/capture_options.h"
#include "tools/capture/frame_sinks.h"
#include "tools/scaling/frame_scaling.h"

struct TCapturePlan {
  int32_t From = 1, Last = 1;
  int64_t LengthMs = 0;  // the countdown's music length; 0 leaves the countdown out
  TOutputGeometry Geometry;
  int32_t Jobs = 1;  // threads that encode frames beside the drawing (--jobs)
};

// As many jobs as the machine has cores.
int32_t DefaultJobs();

// --length-ms, or the music file's exact length; without --to, the last frame is the one in which
// the demo would end. False for a file without music, or a range that ends before it begins.
bool PlanCapture(const TCaptureOptions& Options, TCapturePlan& Plan, std::string& Error);

// The sink the options name: nullptr, with Error empty, when they name none.
std::unique_ptr<TFrameSink> MakeSink(const TCaptureOptions& Options, const TCapturePlan& Plan, std::string& Error);

struct TCaptureTotals {
  int64_t Rendered = 0, Written = 0;
  double Seconds = 0, SeekSeconds = 0;
  bool Interrupted = false;
};

// A progress bar on stderr, for a terminal: "What Number/Last", Done of Total after Seconds.
struct TProgress {
  bool Shown = false;
  void Step(const char* What, int64_t Number, int64_t Last, int64_t Done, int64_t Total, double Seconds) const;
  void End() const;
};

// Moves past the frames before Plan.From without drawing them (only the particles carry state).
void SeekToFirstFrame(const TCapturePlan& Plan, const std::atomic<bool>& Interrupted, const TProgress& Progress,
                      TCaptureTotals& Totals);

// Renders the plan's frames into Sink (null: frames are only rendered), in order; with more than
// one job the sink's encoding runs on that many threads beside the drawing, and its output is the
// same, byte for byte and in the same order. False when a frame or the sink fails; the sink is
// then finished as interrupted.
bool RenderFrames(const TCapturePlan& Plan, TFrameSink* Sink, const std::atomic<bool>& Interrupted,
                  const TProgress& Progress, TCaptureTotals& Totals, std::string& Error);

// "rendered N frames (M written) in S s ...", what was done, without the program's name.
std::string CaptureSummary(const TCapturePlan& Plan, const TCaptureTotals& Totals, const TFrameSink* Sink);
