// SPDX-License-Identifier: MIT
// synth: the voices of the tune's synthesizer (pulse, triangle and saw tones with envelopes, a kick,
// a snare, noise cymbals) and a ping-pong echo. Voices add their output into block buffers; none of
// them allocates while rendering or fails. Every random number comes from a fixed-seed xorshift, so
// a voice fed the same events renders the same samples on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/tune/synth_math.h"

namespace Tune {

// The block a voice adds into: left, right and the echo's input, Frames long.
struct TBus {
  float* Left;
  float* Right;
  float* Send;
  int32_t Frames;
};

// Constant-power panning: Pan -1 is hard left, 0 the middle, +1 hard right.
struct TPanGains {
  float Left;
  float Right;
};
TPanGains PanGains(float Pan);

struct TEnvelopeShape {
  float Attack;   // seconds of linear rise from the current level to full
  float Decay;    // seconds for the fall towards Sustain to cover 60 dB
  float Sustain;  // level held while the key is down
  float Release;  // seconds to fall 60 dB after the key is let go
};

// Starts from whatever level it has, so a retriggered note does not click.
class TEnvelope {
 public:
  void Start(const TEnvelopeShape& Shape);
  void Release();
  bool Silent() const { return Stage == TStage::Off; }
  float Next();

 private:
  enum class TStage : uint8_t { Off, Attack, Decay, Release };
  TStage Stage = TStage::Off;
  float Level = 0;
  float AttackStep = 0;
  float Sustain = 0;
  float DecayFactor = 0;
  float ReleaseFactor = 0;
};

enum class TWave : uint8_t { Pulse, Triangle, Saw };

struct TInstrument {
  TWave Wave;
  float Duty;          // pulse: the share of the cycle spent high
  float DutySweep;     // pulse: depth of a slow sweep of the width around Duty
  float SweepRate;     // Hz
  float Detune;        // a second oscillator sharper by this ratio - 1; 0 for one oscillator
  float Sub;           // level of a triangle one octave below
  float Cutoff;        // one-pole low-pass corner in Hz; 0 for none
  float VibratoDepth;  // semitones
  float VibratoRate;   // Hz
  float VibratoDelay;  // seconds before vibrato sets in; it then fades in over as long again
  float Legato;        // share of a note's written length the key stays down
  TEnvelopeShape Envelope;
  float Volume;
  float Pan;
  float EchoSend;
};

// One monophonic melodic voice: a new note glides neither pitch nor phase, it only retriggers the
// envelope, so tracker-style note changes stay click-free.
class TToneVoice {
 public:
  explicit TToneVoice(const TInstrument& Played);
  void NoteOn(int32_t Pitch, int64_t GateFrames);
  void Render(const TBus& Bus);

 private:
  const TInstrument& Instrument;
  TPanGains Gains;
  double LowpassCoefficient;
  double VibratoRatio;  // frequency ratio at the vibrato's peak, minus 1
  TEnvelope Envelope;
  double Increment = 0;  // cycles per sample of the written pitch
  double Phase = 0;
  double DetunedPhase = 0.5;
  double SubPhase = 0;
  double SweepPhase = 0;
  double VibratoPhase = 0;
  float Lowpass = 0;
  int64_t Age = 0;
  int64_t GateLeft = 0;
};

// xorshift32: a fixed, portable noise source.
class TNoise {
 public:
  explicit TNoise(uint32_t Seed) : State(Seed) {}
  float Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return static_cast<float>(static_cast<int32_t>(State)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t State;
};

struct TDrumSettings {
  float Volume;
  float Pan;
  float EchoSend;
};

// Sine with a falling pitch, a short noise click and gentle saturation.
class TKick {
 public:
  explicit TKick(const TDrumSettings& Drum);
  void Trigger(float Velocity);
  void Render(const TBus& Bus);

 private:
  TDrumSettings Settings;
  TPanGains Gains;
  TNoise Noise{0x6B1C2D01u};
  double Phase = 0;
  float PitchSweep = 0;
  float Amplitude = 0;
  float Click = 0;
};

// A triangle tone with a short downward sweep under a band of noise.
class TSnare {
 public:
  explicit TSnare(const TDrumSettings& Drum);
  void Trigger(float Velocity);
  void Render(const TBus& Bus);

 private:
  TDrumSettings Settings;
  TPanGains Gains;
  TNoise Noise{0x2F6E2B1Du};
  double Phase = 0;
  float PitchSweep = 0;
  float ToneAmplitude = 0;
  float NoiseAmplitude = 0;
  float NoiseLow = 0;
  float NoiseHigh = 0;
};

// High-passed noise with an exponential fall: closed and open hats and the crash differ only in
// their corner and their length.
class TCymbal {
 public:
  TCymbal(const TDrumSettings& Drum, float Cutoff, float Length, uint32_t Seed);
  void Trigger(float Velocity);
  void Render(const TBus& Bus);

 private:
  TDrumSettings Settings;
  TPanGains Gains;
  TNoise Noise;
  float Coefficient;
  float Fall;
  float Amplitude = 0;
  float LowFirst = 0;
  float LowSecond = 0;
};

// Two copies of a drum taking hits in turn, so a new hit never cuts the previous one's tail.
template <typename TDrum>
class TAlternating {
 public:
  template <typename... TArguments>
  explicit TAlternating(const TArguments&... Arguments) : Drums{TDrum(Arguments...), TDrum(Arguments...)} {}
  void Trigger(float Velocity) {
    Drums[Next].Trigger(Velocity);
    Next ^= 1;
  }
  void Render(const TBus& Bus) {
    Drums[0].Render(Bus);
    Drums[1].Render(Bus);
  }

 private:
  TDrum Drums[2];
  int32_t Next = 0;
};

// Ping-pong echo: the send enters on the left and crosses sides at every repeat, each repeat
// darker and quieter than the one before.
class TEcho {
 public:
  TEcho(int32_t DelayFrames, float RepeatLevel, float Damping);
  void Render(const TBus& Bus);

 private:
  std::vector<float> Left;
  std::vector<float> Right;
  size_t Position = 0;
  float Feedback;
  float Coefficient;
  float DampedLeft = 0;
  float DampedRight = 0;
};

}  // namespace Tune
