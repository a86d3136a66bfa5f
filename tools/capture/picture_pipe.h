// SPDX-License-Identifier: MIT
// Frames into ffmpeg's standard input as pictures of the output geometry (row_picture.h), their
// pages handed to the pipe (vmsplice) by a thread of their own while the next frame is scaled, so
// that ffmpeg's read is the one copy. The rule that makes lending pages safe lives here alone. Put
// fails with "ffmpeg stopped reading frames" once the pipe's reader has gone.
#pragma once

#include <sys/uio.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/memory_surface.h"
#include "tools/capture/row_picture.h"
#include "tools/scaling/frame_scaling.h"

class TPicturePipe {
 public:
  // Input: the pipe's writing end, resized here before the first picture; it stays the caller's,
  // to close after Close.
  TPicturePipe(const TOutputGeometry& Geometry, int Input);
  ~TPicturePipe();
  TPicturePipe(const TPicturePipe&) = delete;
  TPicturePipe& operator=(const TPicturePipe&) = delete;

  // Frame scaled into the next free picture and queued; it waits while the one before is still
  // being handed over.
  bool Put(const TMemorySurface& Frame, std::string& Error);
  // The pictures queued are handed over, then the thread ends. The last stays lent to the pipe:
  // the object must outlive its reader's last read (ffmpeg's end).
  void Close();

 private:
  void HandOverPictures();
  bool HandOver(const std::vector<iovec>& Parts);

  // A picture's pages are the pipe's until the next picture has been handed over: the pipe holds
  // less than a picture, so by then its reader has read all of this one. With three in turn, one
  // is scaled into while the one before is handed over and the one before that is still read.
  static constexpr int64_t PictureCount = 3;
  int Input_;
  size_t PipeBytes_;
  // Held apart from the pipe (a picture's parts point into it), made with it: GCC 10, which builds
  // the portable folder, cannot make an array of them in place.
  std::unique_ptr<TRowPicture> Pictures_[PictureCount];
  std::vector<iovec> Batch_;  // kept between pictures, so that none allocates
  std::mutex Mutex_;
  std::condition_variable Changed_;
  int64_t Queued_ = 0, Handed_ = 0;  // pictures scaled, and handed over
  bool Closing_ = false, Failed_ = false;
  std::thread Writer_;
};
