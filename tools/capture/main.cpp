// velkor-capture: renders frames of the demo headlessly through the same frame cycle as the program,
// into an in-memory back buffer, and writes them as PNG files or prints their hashes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "platform/memory_surface.h"
#include "raster/frame_export.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_player.h"
#include "tools/capture/png_writer.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

int Fail(int Code, const std::string& Message) {
  std::fprintf(stderr, "velkor-capture: %s\n", Message.c_str());
  return Code;
}

// Creates the directory if needed and proves it writable, so a bad directory fails before rendering.
bool PrepareDirectory(const std::string& Directory, std::string& Error) {
  if (mkdir(Directory.c_str(), 0777) != 0 && errno != EEXIST) {
    Error = "cannot create directory " + Directory + ": " + std::strerror(errno);
    return false;
  }
  struct stat Info {};
  if (stat(Directory.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode)) {
    Error = Directory + " is not a directory";
    return false;
  }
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

std::string FramePath(const std::string& Directory, int32_t Frame) {
  char Name[32];
  std::snprintf(Name, sizeof Name, "/frame_%07d.png", Frame);
  return Directory + Name;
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
  if (Options.MusicFile || Options.VideoFile)
    return Fail(ExitUsage, "--music and --video are not available in this build");

  const int64_t LengthMs = Options.LengthMs.value_or(0);
  const int32_t Last = Options.To.value_or(static_cast<int32_t>(LastFrameForLength(LengthMs)));
  if (Options.PngDirectory && !PrepareDirectory(*Options.PngDirectory, Error)) return Fail(ExitUsage, Error);

  TMemorySurface BackBuffer(800, 600);
  TCapturePlayer Player(static_cast<int32_t>(LengthMs));
  const bool Progress = isatty(STDERR_FILENO) != 0;
  const auto Start = std::chrono::steady_clock::now();
  int64_t Rendered = 0;

  for (int32_t Frame = 1;; ++Frame) {
    Player.SetFrame(Frame);
    try {
      RenderFrame(BackBuffer, &Player);
    } catch (const std::exception& Failure) {
      return Fail(ExitFailed, "frame " + std::to_string(Frame) + ": " + Failure.what());
    }
    ++Rendered;
    if (Frame >= Options.From) {
      if (Options.PngDirectory && !WritePng(FramePath(*Options.PngDirectory, Frame), BackBuffer, Error))
        return Fail(ExitFailed, Error);
      if (Options.Hash) std::printf("%d %016" PRIx64 "\n", Frame, FrameHash(BackBuffer));
    }
    if (Progress && (Frame % 30 == 0 || Frame == Last))
      std::fprintf(stderr, "\rframe %d/%d (%d%%)", Frame, Last, static_cast<int>(100LL * Frame / Last));
    if (Frame == Last) break;
  }
  if (Progress) std::fputc('\n', stderr);

  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  std::fprintf(stderr, "velkor-capture: rendered %" PRId64 " frames in %.2f s (%.1f frames/s)\n", Rendered,
               Seconds, Seconds > 0 ? static_cast<double>(Rendered) / Seconds : 0.0);
  return 0;
}
