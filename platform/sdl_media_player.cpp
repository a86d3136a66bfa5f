#include "platform/sdl_media_player.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

TMediaPlayer::~TMediaPlayer() { Close(); }

void TMediaPlayer::Open(const std::string& FileName) {
  Close();
  std::string Error;
  if (!DecodeMusicFile(FileName, Music_, Error))
    throw TMediaPlayerError("cannot play the music file \"" + FileName + "\": " + Error);
  LengthMs_ = static_cast<int32_t>(std::min<int64_t>(SampleFramesToMs(Music_.Frames(), MusicRate), INT32_MAX));
  PlayedFrames_ = 0;
  Open_ = true;

  SDL_AudioSpec Wanted{};
  Wanted.freq = MusicRate;
  Wanted.format = AUDIO_S16SYS;
  Wanted.channels = MusicChannels;
  Wanted.samples = 1024;
  Wanted.callback = &TMediaPlayer::FillAudio;
  Wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes, and our counting stays in our rate.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Device_ = SDL_OpenAudioDevice(nullptr, 0, &Wanted, nullptr, 0);
  if (Device_ == 0) {
    Silent_ = true;
    std::fprintf(stderr, "velkor: no audio output (%s); the music plays in silence\n", SDL_GetError());
  }
}

void TMediaPlayer::FillAudio(void* Player, uint8_t* Stream, int Bytes) {
  auto& Self = *static_cast<TMediaPlayer*>(Player);
  const int64_t Played = Self.PlayedFrames_.load();
  const int64_t Wanted = Bytes / static_cast<int>(MusicChannels * sizeof(int16_t));
  const int64_t Taken = std::clamp<int64_t>(Self.Music_.Frames() - Played, 0, Wanted);
  const size_t TakenBytes = static_cast<size_t>(Taken) * MusicChannels * sizeof(int16_t);
  std::memcpy(Stream, Self.Music_.Samples.data() + Played * MusicChannels, TakenBytes);
  std::memset(Stream + TakenBytes, 0, static_cast<size_t>(Bytes) - TakenBytes);
  Self.PlayedFrames_.store(Played + Taken);
}

void TMediaPlayer::Play() {
  if (!Open_) return;
  if (Position() == Length()) PlayedFrames_ = 0;
  if (Silent_) {
    SilentStart_ = static_cast<int64_t>(SDL_GetPerformanceCounter());
    SilentPlaying_ = true;
    return;
  }
  SDL_PauseAudioDevice(Device_, 0);
}

int64_t TMediaPlayer::PlayedFrames() const {
  int64_t Frames = PlayedFrames_.load();
  if (Silent_ && SilentPlaying_) {
    const int64_t Elapsed = static_cast<int64_t>(SDL_GetPerformanceCounter()) - SilentStart_;
    const auto Frequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    // Whole seconds first, so that the product cannot overflow on a long run.
    Frames += Elapsed / Frequency * MusicRate + Elapsed % Frequency * MusicRate / Frequency;
  }
  return std::min(Frames, Music_.Frames());
}

int32_t TMediaPlayer::Position() { return static_cast<int32_t>(std::min<int64_t>(SampleFramesToMs(PlayedFrames(), MusicRate), LengthMs_)); }

int32_t TMediaPlayer::Length() {
  if (!Open_) throw TMediaPlayerError("No MCI device open");
  return LengthMs_;
}

void TMediaPlayer::Close() {
  if (!Open_) return;
  if (Silent_ && SilentPlaying_) {
    PlayedFrames_ = PlayedFrames();
    SilentPlaying_ = false;
  }
  if (Device_ != 0) {
    SDL_CloseAudioDevice(Device_);
    Device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Open_ = false;
}
