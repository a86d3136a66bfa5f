// SPDX-License-Identifier: MIT
// An ffmpeg child process that reads raw frames on its standard input and, when asked, raw sound
// on descriptor 3 (ffmpeg's "pipe:3"). It is started from an argument vector (never through a
// shell), in its own process group so that a Ctrl-C in the terminal reaches only us and we decide
// how it ends; its messages go to a temporary file, shown when it fails. Every failure is returned
// as false with a one-line reason.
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

  bool Start(const std::string& Executable, const std::vector<std::string>& Arguments, bool SoundInput,
             std::string& Error);
  // The writing end of its standard input, for the pictures (picture_pipe.h); CloseInput closes it.
  int Input() const { return Input_; }
  // Raw sound for descriptor 3 (one thread may write it while another writes pictures), and its
  // close: ffmpeg's end of the sound.
  bool WriteSound(const void* Data, size_t Bytes);
  void CloseSoundInput();
  // Closes standard input: the end of the picture.
  void CloseInput();
  // Closes both inputs (ffmpeg then finishes its file) and waits; false when ffmpeg failed.
  bool Finish(std::string& Error);
  // The last lines ffmpeg printed, joined with "; ".
  std::string LastMessages(size_t Lines = 3) const;
  // Everything it printed.
  std::string Messages() const;

 private:
  pid_t Child_ = -1;
  int Input_ = -1, Sound_ = -1;
  std::string MessagesPath_;
};
