// SPDX-License-Identifier: MIT
// velkor-capture: renders frames of the demo headlessly through the same frame cycle as the
// program, into an in-memory back buffer, and writes them as PNG files, hash lines or a video.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "overlays/decimal_separator.h"
#include "platform/numeric_locale.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"
#include "tools/capture/music_span.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> Arguments(argv + 1, argv + argc);
  TCaptureOptions Options;
  std::string Error;
  if (!ParseCaptureOptions(Arguments, Options, Error)) {
    // A word that is no option is pointed to the list of those there are; a bad value's reason
    // says already what would do.
    if (Error.starts_with("unknown option")) Error += " (see --help)";
    return Fail(ExitUsage, Error);
  }
  if (Options.Help) {
    std::fputs(UsageText(CaptureUsage, OptionTexts(CaptureOptions())).c_str(), stdout);
    return 0;
  }
  TCapturePlan Plan;
  if (!PlanCapture(Options, Plan, Error)) return Fail(ExitUsage, Error);
  // Before the sink: a video's sound is written by a thread of its own from the start.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  std::signal(SIGPIPE, SIG_IGN);
  const std::unique_ptr<TFrameSink> Sink = MakeSink(Options, Plan, Error);
  if (!Sink && !Error.empty()) return Fail(ExitUsage, Error);
  // The sound before the frames: it is quick, and beside PNGs it is the span of all of them.
  if (Options.WavFile) {
    TMusicSpan Span;
    if (!Span.Open(*Options.MusicFile, Plan.From, Plan.Last, Error)) return Fail(ExitUsage, Error);
    if (!WriteWav(*Options.WavFile, Span, Interrupted, Error)) return Fail(ExitFailed, Error);
    if (Interrupted) return Fail(ExitInterrupted, "interrupted, no sound file written");
    if (!Options.PngDirectory) {
      std::fprintf(stderr, "velkor-capture: wrote the music of frames %d to %d to %s\n", Plan.From, Plan.Last,
                   Options.WavFile->c_str());
      return 0;
    }
  }

  // The countdown follows the user's numeric locale, as in the program.
  SetDecimalSeparator(DecimalSeparatorFromLocale());

  const TProgress Progress{!Options.Quiet && isatty(STDERR_FILENO) != 0};
  TCaptureTotals Totals;
  SeekToFirstFrame(Plan, Interrupted, Progress, Totals);
  if (!RenderFrames(Plan, Sink.get(), Interrupted, Progress, Totals, Error)) return Fail(ExitFailed, Error);
  if (Sink && !Sink->Finish(Interrupted, Error)) return Fail(ExitFailed, Error);
  std::fprintf(stderr, "velkor-capture: %s\n", CaptureSummary(Plan, Totals, Sink.get()).c_str());
  return Interrupted ? ExitInterrupted : 0;
}
