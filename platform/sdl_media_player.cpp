#include "platform/sdl_media_player.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/heard_frames.h"

namespace {

// About 93 ms: the device rides out the stalls of a busy machine (with 23 ms the sound was seen to
// drop out while other programs ran), and Position follows what is heard, not what was handed over.
// SDL waits twice this long when the device closes.
constexpr uint16_t BufferFrames = 4096;
constexpr int FrameBytes = MusicChannels * sizeof(int16_t);

int64_t Now() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

int64_t FramesSince(int64_t Then) {
  return TicksToFrames(std::max<int64_t>(Now() - Then, 0), static_cast<int64_t>(SDL_GetPerformanceFrequency()),
                       MusicRate);
}

}  // namespace

TMediaPlayer::~TMediaPlayer() {
  Close();
  FinishClosing();
}

void TMediaPlayer::Open(const std::string& FileName) {
  Close();
  FinishClosing();
  std::string Error;
  if (!DecodeMusicFile(FileName, Music_, Error))
    throw TMediaPlayerError("cannot play the music file \"" + FileName + "\": " + Error);
  LengthMs_ = static_cast<int32_t>(std::min<int64_t>(SampleFramesToMs(Music_.Frames(), MusicRate), INT32_MAX));
  Taken_ = TakenBeforeRequest_ = 0;
  Heard_ = 0;
  Silent_ = SilentPlaying_ = false;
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
  if (AudioStarted) Device_ = SDL_OpenAudioDevice(nullptr, 0, &Wanted, nullptr, 0);
  if (Device_ == 0) {
    Silent_ = true;
    std::fprintf(stderr, "velkor: no audio output (%s); the music plays in silence\n", SDL_GetError());
    // Let go of the audio drivers now: ALSA's device watcher would otherwise scan the system every
    // few seconds, and once more, at the lowest priority, before the program can end.
    if (AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void TMediaPlayer::FillAudio(void* Player, uint8_t* Stream, int Bytes) {
  auto& Self = *static_cast<TMediaPlayer*>(Player);
  const int64_t Start = Self.Taken_;
  const int64_t Wanted = Bytes / FrameBytes;
  const int64_t Music = std::clamp<int64_t>(Self.Music_.Frames() - Start, 0, Wanted);
  const size_t MusicBytes = static_cast<size_t>(Music) * FrameBytes;
  if (Music > 0) std::memcpy(Stream, Self.Music_.Samples.data() + Start * MusicChannels, MusicBytes);
  std::memset(Stream + MusicBytes, 0, static_cast<size_t>(Bytes) - MusicBytes);
  Self.TakenBeforeRequest_ = Start;
  Self.Taken_ = Start + Wanted;
  Self.RequestedAt_ = Now();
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
    SDL_LockAudioDevice(Device_);
    Taken_ = TakenBeforeRequest_ = 0;
    SDL_UnlockAudioDevice(Device_);
  }
  SDL_PauseAudioDevice(Device_, 0);
}

int64_t TMediaPlayer::Heard() {
  int64_t Frames = 0;
  if (Silent_) {
    if (SilentPlaying_) Frames = FramesSince(SilentStart_);
  } else if (Device_ != 0) {
    // Before the first request nothing was handed over, and the estimate is 0 whatever the time.
    SDL_LockAudioDevice(Device_);
    const int64_t TakenBefore = TakenBeforeRequest_, At = RequestedAt_;
    SDL_UnlockAudioDevice(Device_);
    Frames = EstimatedHeardFrames(TakenBefore, BufferFrames, FramesSince(At));
  }
  Heard_ = std::min(std::max(Frames, Heard_), Music_.Frames());
  return Heard_;
}

int32_t TMediaPlayer::Position() {
  return static_cast<int32_t>(std::min<int64_t>(SampleFramesToMs(Heard(), MusicRate), LengthMs_));
}

int32_t TMediaPlayer::Length() {
  // The error the original's player raised, in its words.
  if (!Open_) throw TMediaPlayerError("No MCI device open");
  return LengthMs_;
}

void TMediaPlayer::Close() {
  if (!Open_) return;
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
