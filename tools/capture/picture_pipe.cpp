// SPDX-License-Identifier: MIT
#include "tools/capture/picture_pipe.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

// Large enough that ffmpeg reads a picture in few wake-ups, and smaller than any picture (800 x 600
// at 4 bytes is 1.9 MB). Linux allows 1 MB to anyone by default.
constexpr int PipeBytes = 1 << 20;

size_t ResizePipe(int Input) {
  const int Size = fcntl(Input, F_SETPIPE_SZ, PipeBytes);
  return Size > 0 ? static_cast<size_t>(Size) : static_cast<size_t>(fcntl(Input, F_GETPIPE_SZ));
}

}  // namespace

TPicturePipe::TPicturePipe(const TOutputGeometry& Geometry, int Input)
    : Input_(Input),
      PipeBytes_(ResizePipe(Input)),
      Pictures_{std::make_unique<TRowPicture>(Geometry), std::make_unique<TRowPicture>(Geometry),
                std::make_unique<TRowPicture>(Geometry)},
      Writer_([this] { HandOverPictures(); }) {}

TPicturePipe::~TPicturePipe() { Close(); }

bool TPicturePipe::Put(const TMemorySurface& Frame, std::string& Error) {
  std::unique_lock<std::mutex> Lock(Mutex_);
  Changed_.wait(Lock, [this] { return Failed_ || Handed_ + 1 >= Queued_; });
  if (Failed_) {
    Error = "ffmpeg stopped reading frames";
    return false;
  }
  TRowPicture& Picture = *Pictures_[Queued_ % PictureCount];
  Lock.unlock();
  Picture.Scale(Frame);
  Lock.lock();
  ++Queued_;
  Changed_.notify_all();
  return true;
}

void TPicturePipe::Close() {
  {
    const std::lock_guard<std::mutex> Lock(Mutex_);
    Closing_ = true;
  }
  Changed_.notify_all();
  if (Writer_.joinable()) Writer_.join();
}

void TPicturePipe::HandOverPictures() {
  std::unique_lock<std::mutex> Lock(Mutex_);
  for (;;) {
    Changed_.wait(Lock, [this] { return Closing_ || Handed_ < Queued_; });
    if (Handed_ == Queued_) return;
    const TRowPicture& Picture = *Pictures_[Handed_ % PictureCount];
    Lock.unlock();
    const bool Handed = HandOver(Picture.Parts());
    Lock.lock();
    if (!Handed) {
      Failed_ = true;
      Changed_.notify_all();
      return;
    }
    ++Handed_;
    Changed_.notify_all();
  }
}

bool TPicturePipe::HandOver(const std::vector<iovec>& Parts) {
  size_t Bytes = 0;
  for (const iovec& Part : Parts) Bytes += Part.iov_len;
  // A picture the pipe could hold whole would break the rule: it is copied.
  bool Splice = Bytes > PipeBytes_;
  for (size_t Next = 0; Next < Parts.size();) {
    // At most IOV_MAX parts a call; a call may take fewer bytes than asked, even within a part. The
    // batch is a copy the calls may advance.
    std::vector<iovec>& Batch = Batch_;
    Batch.assign(Parts.begin() + static_cast<std::ptrdiff_t>(Next),
                 Parts.begin() + static_cast<std::ptrdiff_t>(std::min(Parts.size(), Next + IOV_MAX)));
    size_t First = 0;
    while (First < Batch.size()) {
      ssize_t Moved = -1;
      if (Splice) {
        Moved = vmsplice(Input_, Batch.data() + First, Batch.size() - First, 0);
        if (Moved < 0 && (errno == EINVAL || errno == ENOSYS)) {
          Splice = false;  // a pipe that takes no pages
          continue;
        }
      } else {
        Moved = writev(Input_, Batch.data() + First, static_cast<int>(Batch.size() - First));
      }
      if (Moved < 0 && errno == EINTR) continue;
      if (Moved <= 0) return false;
      for (auto Left = static_cast<size_t>(Moved); Left > 0;) {
        iovec& Part = Batch[First];
        const size_t Taken = std::min(Left, Part.iov_len);
        Part.iov_base = static_cast<char*>(Part.iov_base) + Taken;
        Part.iov_len -= Taken;
        Left -= Taken;
        if (Part.iov_len == 0) ++First;
      }
    }
    Next += Batch.size();
  }
  return true;
}
