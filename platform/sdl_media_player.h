// The music player: Open decodes the whole file (libmpg123) and opens an SDL audio device; Play
// starts it; Position is where the listener is, in milliseconds, floored, estimated from what the
// device has taken (heard_frames.h): it never goes back and equals Length exactly once the device
// has had time to play everything. Open throws TMediaPlayerError naming the file and the decoder's
// reason. Without an audio device the player runs silent: Position then follows the performance
// counter from Play on, up to Length. Close returns at once: SDL lets a closing device drain for two
// buffers (about 190 ms), which goes on beside whatever the program does next (putting the display
// mode back) and is waited for when the player is destroyed or opened again.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

#include "music/mp3_decoder.h"
#include "overlays/music_position.h"

class TMediaPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMediaPlayer final : public TMusicPosition {
 public:
  TMediaPlayer() = default;
  ~TMediaPlayer() override;
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  void Open(const std::string& FileName);
  // Rewinds first when the music has been played to its end.
  void Play();
  int32_t Position() override;
  // Throws TMediaPlayerError when no file is open.
  int32_t Length() override;
  void Close();

  bool Silent() const { return Silent_; }

 private:
  int64_t Heard();
  static void FillAudio(void* Player, uint8_t* Stream, int Bytes);
  void FinishClosing();

  TDecodedMusic Music_;
  int32_t LengthMs_ = 0;
  bool Open_ = false;
  uint32_t Device_ = 0;
  bool Silent_ = false;
  // Written by the device's callback, which runs under the device's lock, and read under it.
  int64_t Taken_ = 0;  // frames handed over since Play, the silence after the end included
  int64_t TakenBeforeRequest_ = 0;
  int64_t RequestedAt_ = 0;  // performance counter at the device's latest request
  // The position last reported, so that it never goes back.
  int64_t Heard_ = 0;
  // Silent playback: the counter reading at Play.
  int64_t SilentStart_ = 0;
  bool SilentPlaying_ = false;
  // Closes the device; the callback may run until it has, so this object outlives it.
  std::thread Closing_;
};
