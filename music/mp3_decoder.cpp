// SPDX-License-Identifier: MIT
#include "music/mp3_decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

namespace {

// Windows' C runtime opens files as text unless told otherwise, and has its own flag against
// handing the file to child processes.
#ifdef O_BINARY
constexpr int OpenFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int OpenFlags = O_RDONLY | O_CLOEXEC;
#endif

// The file as libmpg123 reads it, through a buffer of our own: its scan reads each frame's header
// and seeks past the frame, which without a buffer is two system calls a frame (1.5 s for a
// three-hour file instead of 0.05 s), and its resync steps through garbage a byte at a time.
struct TBufferedFile {
  int File = -1;
  off_t Start = 0;  // file offset of Buffer[0]
  size_t Filled = 0, Next = 0;
  unsigned char Buffer[1 << 16];

  ~TBufferedFile() {
    if (File >= 0) close(File);
  }
  off_t Position() const { return Start + static_cast<off_t>(Next); }

  static ssize_t Read(void* Handle, void* Out, size_t Bytes) {
    auto& Self = *static_cast<TBufferedFile*>(Handle);
    size_t Done = 0;
    while (Done < Bytes) {
      if (Self.Next == Self.Filled) {
        ssize_t Got;
        do {
          Got = read(Self.File, Self.Buffer, sizeof Self.Buffer);
        } while (Got < 0 && errno == EINTR);
        if (Got < 0) return Done > 0 ? static_cast<ssize_t>(Done) : -1;
        if (Got == 0) break;
        Self.Start += static_cast<off_t>(Self.Filled);
        Self.Filled = static_cast<size_t>(Got);
        Self.Next = 0;
      }
      const size_t Part = std::min(Bytes - Done, Self.Filled - Self.Next);
      std::memcpy(static_cast<unsigned char*>(Out) + Done, Self.Buffer + Self.Next, Part);
      Self.Next += Part;
      Done += Part;
    }
    return static_cast<ssize_t>(Done);
  }

  static off_t Seek(void* Handle, off_t Offset, int Whence) {
    auto& Self = *static_cast<TBufferedFile*>(Handle);
    off_t Target = Offset;
    if (Whence == SEEK_CUR) {
      Target = Self.Position() + Offset;
    } else if (Whence == SEEK_END) {
      const off_t End = lseek(Self.File, 0, SEEK_END);
      if (End < 0) return -1;
      Target = End + Offset;
      Self.Filled = Self.Next = 0;  // the file's offset moved under the buffer
      Self.Start = End;
    }
    if (Target < 0) return -1;
    // Within what the buffer holds, a seek moves only in the buffer.
    if (Target >= Self.Start && Target <= Self.Start + static_cast<off_t>(Self.Filled)) {
      Self.Next = static_cast<size_t>(Target - Self.Start);
      return Target;
    }
    if (lseek(Self.File, Target, SEEK_SET) < 0) return -1;
    Self.Start = Target;
    Self.Filled = Self.Next = 0;
    return Target;
  }

  static void Close(void* Handle) { delete static_cast<TBufferedFile*>(Handle); }
};

// The handle's own error says more than a result code (MPG123_DONE only says the track ended).
std::string Reason(mpg123_handle* Handle, int Code) {
  if (Handle && (Code == MPG123_ERR || mpg123_errcode(Handle) != MPG123_OK)) return mpg123_strerror(Handle);
  return mpg123_plain_strerror(Code);
}

}  // namespace

struct TMp3Decoder::THandle {
  mpg123_handle* Decoder = nullptr;
  ~THandle() {
    if (!Decoder) return;
    mpg123_close(Decoder);  // closes the file through TBufferedFile::Close
    mpg123_delete(Decoder);
  }
};

TMp3Decoder::TMp3Decoder() = default;
TMp3Decoder::~TMp3Decoder() = default;

bool TMp3Decoder::Open(const std::string& FileName, std::string& Error) {
  static std::once_flag Initialized;
  std::call_once(Initialized, [] { mpg123_init(); });
  Handle_.reset();
  LengthFrames_ = 0;
  auto Handle = std::make_unique<THandle>();
  int Code = MPG123_OK;
  Handle->Decoder = mpg123_new(nullptr, &Code);
  if (!Handle->Decoder) {
    Error = mpg123_plain_strerror(Code);
    return false;
  }
  mpg123_handle* Decoder = Handle->Decoder;
  mpg123_param(Decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Garbage of any length is searched through for the next frame.
  mpg123_param(Decoder, MPG123_RESYNC_LIMIT, -1, 0.0);
  mpg123_format_none(Decoder);
  Code = mpg123_format(Decoder, MusicRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (Code == MPG123_OK)
    Code = mpg123_replace_reader_handle(Decoder, &TBufferedFile::Read, &TBufferedFile::Seek, &TBufferedFile::Close);
  if (Code != MPG123_OK) {
    Error = Reason(Decoder, Code);
    return false;
  }
  auto File = std::make_unique<TBufferedFile>();
  File->File = open(FileName.c_str(), OpenFlags);
  if (File->File < 0) {
    Error = std::string("File access error (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat Info {};
  if (fstat(File->File, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    Error = std::string("File access error (") + std::strerror(EISDIR) + ")";
    return false;
  }
  // From here mpg123_close closes the file, whether or not the open succeeds.
  Code = mpg123_open_handle(Decoder, File.release());
  if (Code != MPG123_OK) {
    Error = Reason(Decoder, Code);
    return false;
  }
  // The stream's errors show only when the first frame's format is read.
  long Rate = 0;
  int Channels = 0, Encoding = 0;
  Code = mpg123_getformat(Decoder, &Rate, &Channels, &Encoding);
  if (Code == MPG123_OK && (Rate != MusicRate || Channels != MusicChannels || Encoding != MPG123_ENC_SIGNED_16)) {
    Error = "the decoder cannot deliver 44100 Hz 16-bit stereo";
    return false;
  }
  if (Code == MPG123_OK) Code = mpg123_scan(Decoder);
  if (Code == MPG123_DONE) {
    // The decoder reached the end without finding a single frame.
    Error = "no MPEG audio found in the file (decoder: " + Reason(Decoder, Code) + ")";
    return false;
  }
  if (Code != MPG123_OK) {
    Error = Reason(Decoder, Code);
    return false;
  }
  const off_t Length = mpg123_length(Decoder);
  if (Length <= 0) {
    Error = "no audio could be decoded";
    return false;
  }
  LengthFrames_ = static_cast<int64_t>(Length);
  Handle_ = std::move(Handle);
  return true;
}

int64_t TMp3Decoder::Read(int16_t* Out, int64_t Count) {
  if (!Handle_ || Count <= 0) return 0;
  constexpr size_t FrameBytes = MusicChannels * sizeof(int16_t);
  auto* Bytes = reinterpret_cast<unsigned char*>(Out);
  const size_t Wanted = static_cast<size_t>(Count) * FrameBytes;
  size_t Filled = 0;
  while (Filled < Wanted) {
    size_t Done = 0;
    const int Code = mpg123_read(Handle_->Decoder, Bytes + Filled, Wanted - Filled, &Done);
    Filled += Done;
    if (Code == MPG123_OK || Code == MPG123_NEW_FORMAT) continue;
    // The end, or damage the decoder cannot get past: what came is all there is.
    break;
  }
  return static_cast<int64_t>(Filled / FrameBytes);
}

bool TMp3Decoder::Seek(int64_t Frame) {
  if (!Handle_) return false;
  return mpg123_seek(Handle_->Decoder, static_cast<off_t>(Frame), SEEK_SET) >= 0;
}

bool MusicLengthMs(const std::string& FileName, int32_t& LengthMs, std::string& Error) {
  TMp3Decoder Decoder;
  if (!Decoder.Open(FileName, Error)) return false;
  const int64_t Ms = SampleFramesToMs(Decoder.LengthFrames(), MusicRate);
  if (Ms > INT32_MAX) {
    Error = "the music is longer than the player can count";
    return false;
  }
  LengthMs = static_cast<int32_t>(Ms);
  return true;
}
