// SPDX-License-Identifier: MIT
#include "platform/sdl_media_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/problem_report.h"

namespace {

constexpr int FrameBytes = MusicChannels * sizeof(int16_t);
// Decoded ahead of the device: two seconds (350 KB) outlast any stall of the decoding thread seen
// on a busy machine; it decodes a device buffer's worth at a time.
constexpr int64_t AheadFrames = int64_t{2} * MusicRate;
constexpr int64_t DecodeFrames = TMediaPlayer::BufferFrames;
// What Open decodes (and Play, after a rewind), so that the device's first requests find music.
constexpr int64_t PrefillFrames = MusicRate;

// What the sound server still holds of the device's buffer (Frames, as SDL reports it) when the
// device asks for more, measured against what a PulseAudio null sink's monitor heard of a click:
// 0.55 to 0.7 of the buffer at buffers of 23 to 186 ms (the server asks in pieces of its own), and
// as much under Wine's WASAPI, which SDL serves in its own periods. Elsewhere the device's own
// buffer, as SDL fills it: one buffer is still to play at each request.
int64_t QueueFramesFor(const char* Driver, int64_t Frames) {
  if (Driver && std::strcmp(Driver, "pulseaudio") == 0) return Frames * 3 / 5;
  return Frames;
}

// The device's timeline from its first request on, for a device whose requests ask for DeviceFrames.
TDeviceTimeline FreshTimeline(int64_t DeviceFrames) {
  return TDeviceTimeline(QueueFramesFor(SDL_GetCurrentAudioDriver(), DeviceFrames),
                         static_cast<int64_t>(SDL_GetPerformanceFrequency()), MusicRate);
}

int64_t Now() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

int64_t FramesSince(int64_t Then) {
  return TicksToFrames(std::max<int64_t>(Now() - Then, 0), static_cast<int64_t>(SDL_GetPerformanceFrequency()),
                       MusicRate);
}

}  // namespace

TMediaPlayer::TMediaPlayer()
    : Ring_(AheadFrames),
      Block_(static_cast<size_t>(DecodeFrames) * MusicChannels),
      Timeline_(FreshTimeline(BufferFrames)) {}

TMediaPlayer::~TMediaPlayer() {
  Close();
  FinishClosing();
}

void TMediaPlayer::Open(const std::string& FileName) {
  Close();
  FinishClosing();
  std::string Error;
  if (!Decoder_.Open(FileName, Error))
    throw TMediaPlayerError("cannot play the music file \"" + FileName + "\": " + Error);
  DecodedFrames_ = -1;
  DecodedSoFar_ = 0;
  Ring_.Clear();
  Taken_ = MusicTaken_ = Gaps_ = TakenBeforeRequest_ = GapsBeforeRequest_ = 0;
  Heard_ = 0;
  Silent_ = false;
  SilentPlaying_ = false;
  Open_ = true;

  SDL_AudioSpec Wanted{};
  Wanted.freq = MusicRate;
  Wanted.format = AUDIO_S16SYS;
  Wanted.channels = MusicChannels;
  Wanted.samples = BufferFrames;
  Wanted.callback = &TMediaPlayer::FillAudio;
  Wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes, and our counting stays in our rate.
  const bool AudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_AudioSpec Obtained{};
  // The buffer may be the device's own (WASAPI's periods): the requests then tell the time better.
  if (AudioStarted) Device_ = SDL_OpenAudioDevice(nullptr, 0, &Wanted, &Obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  DeviceFrames_ = Device_ != 0 ? Obtained.samples : BufferFrames;
  Timeline_ = FreshTimeline(DeviceFrames_);
  if (Device_ != 0) Prefill();
  if (Device_ == 0) {
    Silent_ = true;
    // Nothing is decoded in silence: the scan's length is the length.
    DecodedFrames_ = Decoder_.LengthFrames();
    ReportProblem(TProblem::Sound, std::string("no audio output (") + SDL_GetError() + "); the music plays in silence");
    // Let go of the audio drivers now: ALSA's device watcher would otherwise scan the system every
    // few seconds, and once more, at the lowest priority, before the program can end.
    if (AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool TMediaPlayer::DecodeBlock() {
  const int64_t Got = Decoder_.Read(Block_.data(), DecodeFrames);
  Ring_.Write(Block_.data(), Got);
  DecodedSoFar_ += Got;
  if (Got == DecodeFrames) return true;
  DecodedFrames_ = DecodedSoFar_;
  return false;
}

bool TMediaPlayer::Prefill() {
  bool More = !End().Known();
  while (More && Ring_.Available() < PrefillFrames) More = DecodeBlock();
  return More;
}

void TMediaPlayer::StartDecoding() {
  // A start's worth first (after a rewind; Open has decoded it), then the rest on a thread of its
  // own. Only from Play on: SDL's own message box, where ours cannot be shown, is drawn in a forked
  // child, which a thread busy in the allocator at the fork would leave stuck on the allocator's
  // lock.
  if (!Prefill()) return;
  StopDecoding_ = false;
  Decoding_ = std::thread([this] { Decode(); });
}

void TMediaPlayer::StopDecoding() {
  if (!Decoding_.joinable()) return;
  {
    std::lock_guard Lock(DecodingMutex_);
    StopDecoding_ = true;
  }
  DecodingWake_.notify_one();
  Decoding_.join();
}

void TMediaPlayer::Decode() {
  for (;;) {
    {
      // The callback wakes us when it has taken frames; the timeout covers a wake that came just
      // before the wait.
      std::unique_lock Lock(DecodingMutex_);
      DecodingWake_.wait_for(Lock, std::chrono::milliseconds(20),
                             [this] { return StopDecoding_ || Ring_.Free() >= DecodeFrames; });
      if (StopDecoding_) return;
      if (Ring_.Free() < DecodeFrames) continue;
    }
    if (!DecodeBlock()) return;
  }
}

void TMediaPlayer::FillAudio(void* Player, uint8_t* Stream, int Bytes) {
  auto& Self = *static_cast<TMediaPlayer*>(Player);
  const int64_t Wanted = Bytes / FrameBytes;
  const int64_t Music = Self.Ring_.Read(reinterpret_cast<int16_t*>(Stream), Wanted);
  std::memset(Stream + Music * FrameBytes, 0, static_cast<size_t>((Wanted - Music) * FrameBytes));
  if (Music > 0) Self.DecodingWake_.notify_one();
  Self.Timeline_.Request(Now(), Self.Taken_);
  Self.TakenBeforeRequest_ = Self.Taken_;
  Self.GapsBeforeRequest_ = Self.Gaps_;
  Self.Taken_ += Wanted;
  Self.MusicTaken_ += Music;
  // Silence before all the music has been handed over is a gap in it, not the end.
  if (Music < Wanted && Self.MusicTaken_ != Self.DecodedFrames_.load()) Self.Gaps_ += Wanted - Music;
}

void TMediaPlayer::Play() {
  if (!Open_) return;
  const bool Rewind = Position() == Length();
  if (Rewind) Heard_ = 0;
  if (Silent_) {
    if (Rewind || !SilentPlaying_) SilentStart_ = Now();
    SilentPlaying_ = true;
    return;
  }
  if (Rewind) {
    StopDecoding();
    SDL_LockAudioDevice(Device_);
    Ring_.Clear();
    Taken_ = MusicTaken_ = Gaps_ = TakenBeforeRequest_ = GapsBeforeRequest_ = 0;
    Timeline_ = FreshTimeline(DeviceFrames_);
    SDL_UnlockAudioDevice(Device_);
    DecodedSoFar_ = 0;
    DecodedFrames_ = Decoder_.Seek(0) ? -1 : 0;
  }
  if (!Decoding_.joinable() && !End().Known()) StartDecoding();
  SDL_PauseAudioDevice(Device_, 0);
}

int64_t TMediaPlayer::Heard() {
  int64_t Frames = 0;
  if (Silent_) {
    if (SilentPlaying_) Frames = FramesSince(SilentStart_);
  } else if (Device_ != 0) {
    // Never past what was handed over before the latest request: a device that stalls holds the
    // position instead of running ahead of the sound.
    SDL_LockAudioDevice(Device_);
    const int64_t TakenBefore = TakenBeforeRequest_, GapsBefore = GapsBeforeRequest_;
    const int64_t Heard = Timeline_.Started() ? Timeline_.HeardAt(Now()) : 0;
    SDL_UnlockAudioDevice(Device_);
    Frames = std::clamp<int64_t>(Heard, 0, TakenBefore) - GapsBefore;
  }
  Heard_ = std::min(std::max(Frames, Heard_), End().Frames());
  return Heard_;
}

int64_t TMediaPlayer::GapFrames() {
  if (Device_ == 0) return 0;
  SDL_LockAudioDevice(Device_);
  const int64_t Gaps = Gaps_;
  SDL_UnlockAudioDevice(Device_);
  return Gaps;
}

int32_t TMediaPlayer::Position() { return PositionMsFor(Heard(), End()); }

std::optional<int64_t> TMediaPlayer::MusicStart() {
  if (Silent_) return SilentPlaying_ ? std::optional<int64_t>(SilentStart_.load()) : std::nullopt;
  if (Device_ == 0) return std::nullopt;
  SDL_LockAudioDevice(Device_);
  const std::optional<int64_t> Start =
      Timeline_.Settled() ? std::optional<int64_t>(Timeline_.FirstHeard()) : std::nullopt;
  SDL_UnlockAudioDevice(Device_);
  return Start;
}

double TMediaPlayer::HeardMsAt(int64_t Counter) {
  const std::optional<int64_t> Start = MusicStart();
  if (!Start) return std::nan("");
  const double Ticks = static_cast<double>(Counter - *Start);
  return Ticks * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

int32_t TMediaPlayer::Length() {
  // The error the original's player raised, in its words.
  if (!Open_) throw TMediaPlayerError("No MCI device open");
  return LengthMsFor(End());
}

void TMediaPlayer::Close() {
  if (!Open_) return;
  StopDecoding();
  if (Device_ != 0) {
    Closing_ = std::thread([Device = Device_] { SDL_CloseAudioDevice(Device); });
    Device_ = 0;
  }
  SilentPlaying_ = false;
  Open_ = false;
}

void TMediaPlayer::FinishClosing() {
  if (!Closing_.joinable()) return;
  Closing_.join();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
