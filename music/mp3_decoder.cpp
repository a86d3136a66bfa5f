#include "music/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>

namespace {

struct TCloseHandle {
  void operator()(mpg123_handle* Handle) const {
    mpg123_close(Handle);
    mpg123_delete(Handle);
  }
};
using THandle = std::unique_ptr<mpg123_handle, TCloseHandle>;

std::string Reason(mpg123_handle* Handle, int Code) {
  if (Code == MPG123_ERR && Handle) return mpg123_strerror(Handle);
  return mpg123_plain_strerror(Code);
}

// Opens FileName for decoding into the one output format we play; errors of the stream itself only
// show when the first frame's format is read, so that happens here too.
THandle OpenDecoder(const std::string& FileName, std::string& Error) {
  static std::once_flag Initialized;
  std::call_once(Initialized, [] { mpg123_init(); });
  int Code = MPG123_OK;
  THandle Handle(mpg123_new(nullptr, &Code));
  if (!Handle) {
    Error = mpg123_plain_strerror(Code);
    return nullptr;
  }
  mpg123_param(Handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(Handle.get());
  Code = mpg123_format(Handle.get(), MusicRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (Code == MPG123_OK) Code = mpg123_open(Handle.get(), FileName.c_str());
  long Rate = 0;
  int Channels = 0, Encoding = 0;
  if (Code == MPG123_OK) Code = mpg123_getformat(Handle.get(), &Rate, &Channels, &Encoding);
  if (Code == MPG123_OK && (Rate != MusicRate || Channels != MusicChannels || Encoding != MPG123_ENC_SIGNED_16)) {
    Error = "the decoder cannot deliver 44100 Hz 16-bit stereo";
    return nullptr;
  }
  // A full scan makes the length exact for files without a length tag.
  if (Code == MPG123_OK) Code = mpg123_scan(Handle.get());
  if (Code == MPG123_DONE) {
    // The decoder reached the end without finding a single frame.
    Error = "no MPEG audio found in the file (decoder: " + Reason(Handle.get(), Code) + ")";
    return nullptr;
  }
  if (Code != MPG123_OK) {
    Error = Reason(Handle.get(), Code);
    return nullptr;
  }
  return Handle;
}

// Decodes to the end; Sink receives each block of interleaved samples.
template <class TSink>
bool DecodeAll(mpg123_handle* Handle, TSink Sink, std::string& Error) {
  unsigned char Block[16384];
  for (;;) {
    size_t Done = 0;
    const int Code = mpg123_read(Handle, Block, sizeof Block, &Done);
    if (Done > 0) Sink(reinterpret_cast<const int16_t*>(Block), Done / sizeof(int16_t));
    if (Code == MPG123_DONE) return true;
    if (Code == MPG123_NEW_FORMAT || Code == MPG123_OK) continue;
    Error = Reason(Handle, Code);
    return false;
  }
}

bool CheckNotEmpty(int64_t Frames, std::string& Error) {
  if (Frames > 0) return true;
  Error = "no audio could be decoded";
  return false;
}

}  // namespace

bool DecodeMusicFile(const std::string& FileName, TDecodedMusic& Music, std::string& Error) {
  Music.Samples.clear();
  THandle Handle = OpenDecoder(FileName, Error);
  if (!Handle) return false;
  // The scanned length is exact for whole files; decoding goes straight into the samples, which
  // grow only if the file holds more than its scan said.
  const off_t Expected = mpg123_length(Handle.get());
  Music.Samples.resize(static_cast<size_t>(std::max<off_t>(Expected, 0)) * MusicChannels + 8192);
  size_t Filled = 0;
  for (;;) {
    if (Music.Samples.size() - Filled < 8192) Music.Samples.resize(Music.Samples.size() * 2);
    size_t Done = 0;
    // Moderate reads: the decoder is much slower when asked for everything at once.
    const size_t Wanted = std::min<size_t>(Music.Samples.size() - Filled, 32768);
    const int Code = mpg123_read(Handle.get(), reinterpret_cast<unsigned char*>(Music.Samples.data() + Filled),
                                 Wanted * sizeof(int16_t), &Done);
    Filled += Done / sizeof(int16_t);
    if (Code == MPG123_DONE) break;
    if (Code == MPG123_NEW_FORMAT || Code == MPG123_OK) continue;
    Error = Reason(Handle.get(), Code);
    Music.Samples.clear();
    return false;
  }
  Music.Samples.resize(Filled - Filled % MusicChannels);
  return CheckNotEmpty(Music.Frames(), Error);
}

bool MusicLengthMs(const std::string& FileName, int32_t& LengthMs, std::string& Error) {
  THandle Handle = OpenDecoder(FileName, Error);
  if (!Handle) return false;
  int64_t Samples = 0;
  if (!DecodeAll(
          Handle.get(), [&Samples](const int16_t*, size_t Count) { Samples += static_cast<int64_t>(Count); }, Error))
    return false;
  const int64_t Frames = Samples / MusicChannels;
  if (!CheckNotEmpty(Frames, Error)) return false;
  const int64_t Ms = SampleFramesToMs(Frames, MusicRate);
  if (Ms > INT32_MAX) {
    Error = "the music is longer than the player can count";
    return false;
  }
  LengthMs = static_cast<int32_t>(Ms);
  return true;
}
