// SPDX-License-Identifier: MIT
// The music player. Open scans the file (music/mp3_decoder.h: the exact length without decoding),
// decodes the first second (so that it costs no time once the music starts) and opens an SDL audio
// device; Play starts a thread that decodes a little ahead of the device, so that memory and
// start-up time do not grow with the music and a busy main thread cannot empty the device, and
// starts the device; Position is where the listener is, in milliseconds, floored, estimated from
// the device's requests (device_timeline.h, heard_frames.h): it never goes back and equals Length
// exactly once the device has had time to play everything; MusicStart is when the listener heard
// the music's first frame, for the frame clock to start the picture with it. Length is the scan's; for a damaged
// file it becomes what decoding delivered once decoding reaches the end, shortly before the
// listener does. Open throws TMediaPlayerError naming the file and the decoder's reason. Without an
// audio device the player runs silent: Position then follows the performance counter from Play on,
// up to Length. Close returns at once: SDL lets a closing device drain for two buffers (about
// 190 ms), which goes on beside whatever the program does next (putting the display mode back) and
// is waited for when the player is destroyed or opened again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "music/mp3_decoder.h"
#include "overlays/music_position.h"
#include "platform/device_timeline.h"
#include "platform/heard_frames.h"
#include "platform/sample_ring.h"

class TMediaPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMediaPlayer final : public TMusicPosition {
 public:
  // The device's buffer, about 93 ms: the device rides out the stalls of a busy machine (with 23 ms
  // the sound was seen to drop out while other programs ran), and Position follows what is heard,
  // not what was handed over. SDL waits twice this long when the device closes.
  static constexpr uint16_t BufferFrames = 4096;

  TMediaPlayer();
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

  // The performance counter's reading at which the music's first frame was heard (estimated): the
  // start of silent playback, or of the device's sound once it has asked for the music a few times;
  // nothing before. It moves as the estimate improves and as the device's clock runs.
  std::optional<int64_t> MusicStart();
  // Where the listener is at the counter's reading Counter, in milliseconds of music (unbounded:
  // negative before the start; not a number before MusicStart is known).
  double HeardMsAt(int64_t Counter);

  bool Silent() const { return Silent_; }
  // Sample frames of silence the device was given because the music was not decoded in time.
  int64_t GapFrames();

 private:
  int64_t Heard();
  TMusicEnd End() const { return TMusicEnd{Decoder_.LengthFrames(), DecodedFrames_.load()}; }
  static void FillAudio(void* Player, uint8_t* Stream, int Bytes);
  // Decodes one block into the ring; false at the end of the music, which it then records.
  bool DecodeBlock();
  // Decodes up to the start's worth into the ring; false once the music has been decoded whole.
  bool Prefill();
  void StartDecoding();
  void StopDecoding();
  void Decode();
  void FinishClosing();

  TMp3Decoder Decoder_;
  bool Open_ = false;
  uint32_t Device_ = 0;
  bool Silent_ = false;

  // The decoding thread fills the ring; the device's callback empties it and wakes the thread.
  TSampleRing Ring_;
  std::thread Decoding_;
  std::mutex DecodingMutex_;
  std::condition_variable DecodingWake_;
  std::atomic<bool> StopDecoding_{false};
  std::atomic<int64_t> DecodedFrames_{-1};  // all the music decoding delivered, once it has ended
  int64_t DecodedSoFar_ = 0;                // by whichever thread decodes
  std::vector<int16_t> Block_;

  // Written by the device's callback, which runs under the device's lock, and read under it.
  int64_t Taken_ = 0;       // frames handed over since Play, silence included
  int64_t MusicTaken_ = 0;  // of those, music
  int64_t Gaps_ = 0;        // of those, silence in place of music that was not decoded in time
  int64_t TakenBeforeRequest_ = 0;
  int64_t GapsBeforeRequest_ = 0;
  TDeviceTimeline Timeline_;
  int64_t DeviceFrames_ = BufferFrames;  // the buffer the device's requests ask for
  // The position last reported, so that it never goes back.
  int64_t Heard_ = 0;
  // Silent playback: the counter reading at Play (read by the frame clock's thread too).
  std::atomic<int64_t> SilentStart_{0};
  std::atomic<bool> SilentPlaying_{false};
  // Closes the device; the callback may run until it has, so this object outlives it.
  std::thread Closing_;
};
