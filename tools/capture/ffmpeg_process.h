// SPDX-License-Identifier: MIT
// An ffmpeg child process that reads raw frames on its standard input. It is started from an
// argument vector (never through a shell), in its own process group so that a Ctrl-C in the
// terminal reaches only us and we decide how it ends; its messages go to a temporary file, shown
// when it fails. Every failure is returned as false with a one-line reason.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The absolute path of an executable found on PATH, if any.
std::optional<std::string> FindOnPath(const std::string& Name);

class TFfmpegProcess {
 public:
  TFfmpegProcess() = default;
  ~TFfmpegProcess();
  TFfmpegProcess(const TFfmpegProcess&) = delete;
  TFfmpegProcess& operator=(const TFfmpegProcess&) = delete;

  bool Start(const std::string& Executable, const std::vector<std::string>& Arguments, std::string& Error);
  bool Write(const void* Data, size_t Bytes, std::string& Error);
  // Closes standard input (ffmpeg then finishes its file) and waits; false when ffmpeg failed.
  bool Finish(std::string& Error);
  // The last lines ffmpeg printed, joined with "; ".
  std::string LastMessages(size_t Lines = 3) const;

 private:
  pid_t Child_ = -1;
  int Input_ = -1;
  std::string MessagesPath_;
};
