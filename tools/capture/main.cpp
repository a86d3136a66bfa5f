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
  if (!ParseCaptureOptions(Arguments, Options, Error)) return Fail(ExitUsage, Error);
  if (Options.Help) {
    std::fputs(CaptureUsage, stdout);
    return 0;
  }
  TCapturePlan Plan;
  if (!PlanCapture(Options, Plan, Error)) return Fail(ExitUsage, Error);
  const std::unique_ptr<TFrameSink> Sink = MakeSink(Options, Plan, Error);
  if (!Sink && !Error.empty()) return Fail(ExitUsage, Error);

  // The countdown follows the user's numeric locale, as in the program.
  SetDecimalSeparator(DecimalSeparatorFromLocale());
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  std::signal(SIGPIPE, SIG_IGN);

  const TProgress Progress{isatty(STDERR_FILENO) != 0};
  TCaptureTotals Totals;
  SeekToFirstFrame(Plan, Interrupted, Progress, Totals);
  if (!RenderFrames(Plan, Sink.get(), Interrupted, Progress, Totals, Error)) return Fail(ExitFailed, Error);
  if (Sink && !Sink->Finish(Interrupted, Error)) return Fail(ExitFailed, Error);
  std::fprintf(stderr, "velkor-capture: %s\n", CaptureSummary(Plan, Totals, Sink.get()).c_str());
  return Interrupted ? ExitInterrupted : 0;
}
