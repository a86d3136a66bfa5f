// SPDX-License-Identifier: MIT
// An ffmpeg child process that reads raw frames on its standard input and, when asked, raw sound
// on descriptor 3 (ffmpeg's "pipe:3"). It is started from an argument vector (never through a
// shell), in its own process group so that a Ctrl-C in the terminal reaches only us and we decide
// how it ends; its messages go to a temporary file, shown when it fails. Every failure is returned
// as false with a one-line reason.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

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
  // Hands ffmpeg the pages of a picture given as parts, one after another, instead of copying them
  // into the pipe (vmsplice): ffmpeg's read is then the one copy. Parts may name the same memory
  // more than once (a row shown again below itself): its pages are handed over as often as it is
  // named. The caller must leave all the memory the parts name untouched until the next picture
  // has been handed over: the pipe holds less than one picture, so by then ffmpeg has read all of
  // this one. Pictures smaller than the pipe are copied.
  bool HandOver(const std::vector<iovec>& Parts, std::string& Error);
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
  size_t PipeBytes_ = 0;
  std::vector<iovec> Batch_;
  std::string MessagesPath_;
};
