// SPDX-License-Identifier: MIT
#include "tools/tune/synth.h"

namespace Tune {

namespace {

constexpr float Silence = 1e-5f;  // -100 dB: below this a voice stops rendering
constexpr double SecondsPerSample = 1.0 / SampleRate;

// The polynomial correction that takes the corner off a step at phase 0 (PolyBLEP), which keeps
// the pulse and saw free of most of their aliasing.
inline double Blep(double T, double Step) {
  // Just past the step the correction runs from -1 at phase 0 up to 0 one sample later, and just
  // before it from 0 up to +1. Added to a jump from -1 to +1, both sides meet at 0. Step must stay
  // below 0.5 so that the two zones do not overlap.
  if (T < Step) {
    const double X = T / Step;
    return X + X - X * X - 1.0;
  }
  if (T > 1.0 - Step) {
    const double X = (T - 1.0) / Step;
    return X * X + X + X + 1.0;
  }
  return 0.0;
}

// Takes off one cycle at most, so the argument must lie in [0, 2); phase increments therefore have
// to stay below a whole cycle per sample.
inline double Wrap(double Phase) { return Phase >= 1.0 ? Phase - 1.0 : Phase; }

// Starts at its trough: phase 0 gives -1, 0.25 gives 0, 0.5 gives +1. It has corners but no jumps,
// so it goes without Blep.
inline float Triangle(double T) {
  const double Distance = T < 0.5 ? 0.5 - T : T - 0.5;
  return static_cast<float>(1.0 - 4.0 * Distance);
}

// A pulse centred on zero: its mean over a cycle, 2 Duty - 1, is taken off so narrow pulses carry
// no DC into the mix.
inline float Pulse(double T, double Step, double Duty) {
  double Value = T < Duty ? 1.0 : -1.0;
  Value += Blep(T, Step);
  // The falling edge sits at T = Duty. Shifting the phase by 1 - Duty moves that edge to 0, where
  // Blep expects it, and the minus sign turns the correction for a downward step.
  Value -= Blep(Wrap(T + 1.0 - Duty), Step);
  return static_cast<float>(Value - (2.0 * Duty - 1.0));
}

// The ramp drops from +1 to -1 at the wrap, hence the correction is subtracted.
inline float Saw(double T, double Step) { return static_cast<float>(2.0 * T - 1.0 - Blep(T, Step)); }

// Everything is accumulated, so the caller has to clear the buffers before the first voice of a
// block. The send is taken ahead of panning and stays mono.
inline void Add(const TBus& Bus, int32_t N, float Sample, const TPanGains& Gains, float Send) {
  Bus.Left[N] += Sample * Gains.Left;
  Bus.Right[N] += Sample * Gains.Right;
  Bus.Send[N] += Sample * Send;
}

inline float Saturate(float X) { return 1.5f * X / (1.0f + 0.5f * (X < 0 ? -X : X)); }

}  // namespace

// The gains are the cosine and sine of one angle, so their squares add up to 1. Pan 0 gives an
// eighth of a turn and about 0.707 on both sides.
TPanGains PanGains(float Pan) {
  const double Turn = (static_cast<double>(Pan) + 1.0) / 8.0;  // a quarter circle across the field
  return {static_cast<float>(SineOfTurnExact(Turn + 0.25)), static_cast<float>(SineOfTurnExact(Turn))};
}

// ---- Envelope

void TEnvelope::Start(const TEnvelopeShape& Shape) {
  // Level is left alone here. The step is sized for a rise from 0 to 1, so a retrigger at level
  // 0.5 reaches full in half the attack time; a zero attack gets there in one sample. Decay and
  // Release must be above zero because FallFactor divides by them.
  AttackStep = Shape.Attack > 0 ? static_cast<float>(SecondsPerSample / Shape.Attack) : 1.0f;
  Sustain = Shape.Sustain;
  DecayFactor = static_cast<float>(FallFactor(Shape.Decay));
  ReleaseFactor = static_cast<float>(FallFactor(Shape.Release));
  Stage = TStage::Attack;
}

void TEnvelope::Release() {
  if (Stage != TStage::Off) Stage = TStage::Release;
}

float TEnvelope::Next() {
  switch (Stage) {
    case TStage::Off: break;
    case TStage::Attack:
      Level += AttackStep;
      if (Level >= 1.0f) {
        Level = 1.0f;
        Stage = TStage::Decay;
      }
      break;
    case TStage::Decay: {
      // Only the distance to Sustain shrinks, so the level approaches it exponentially from above.
      // With Sustain 0 the stage still remains Decay, and the voice turns silent only after
      // Release.
      const float Above = (Level - Sustain) * DecayFactor;
      // Snapping the last trace keeps the level out of subnormal numbers during long holds.
      Level = (Above < Silence && Above > -Silence) ? Sustain : Sustain + Above;
      break;
    }
    case TStage::Release:
      Level *= ReleaseFactor;
      // Silence is 100 dB down and Release is timed for 60 dB, so a note let go at full level
      // keeps rendering for about 5/3 of its release time.
      if (Level < Silence) {
        Level = 0;
        Stage = TStage::Off;
      }
      break;
  }
  return Level;
}

// ---- Melodic voice

TToneVoice::TToneVoice(const TInstrument& Played)
    : Instrument(Played),
      Gains(PanGains(Played.Pan)),
      LowpassCoefficient(Played.Cutoff > 0 ? OnePoleCoefficient(Played.Cutoff) : 1.0),
      VibratoRatio(Pow2(Played.VibratoDepth / 12.0) - 1.0) {}

void TToneVoice::NoteOn(int32_t Pitch, int64_t GateFrames) {
  Increment = PitchFrequency(Pitch) * SecondsPerSample;
  Age = 0;
  VibratoPhase = 0;
  // A gate of at least 1 is needed because Render reads 0 as no countdown running; the note would
  // then never be released.
  GateLeft = GateFrames > 0 ? GateFrames : 1;
  Envelope.Start(Instrument.Envelope);
}

void TToneVoice::Render(const TBus& Bus) {
  const TInstrument& I = Instrument;
  const auto Coefficient = static_cast<float>(LowpassCoefficient);
  for (int32_t N = 0; N < Bus.Frames && !Envelope.Silent(); ++N) {
    // The countdown carries over from block to block and fires once, on the last frame of the
    // gate.
    if (GateLeft > 0 && --GateLeft == 0) Envelope.Release();

    double Step = Increment;
    if (I.VibratoDepth > 0) {
      const double Onset = static_cast<double>(Age) * SecondsPerSample - I.VibratoDelay;
      if (Onset > 0) {
        // With a delay of 0.3 s, vibrato is at half depth 0.45 s into the note and at full depth
        // from 0.6 s. A zero delay takes the 1.0 branch and avoids the division.
        const double Depth = Onset < I.VibratoDelay ? Onset / I.VibratoDelay : 1.0;
        VibratoPhase = Wrap(VibratoPhase + I.VibratoRate * SecondsPerSample);
        Step *= 1.0 + VibratoRatio * Depth * SineOfTurn(VibratoPhase);
      }
    }
    ++Age;

    Phase = Wrap(Phase + Step);
    float Value = 0;
    double Duty = I.Duty;
    switch (I.Wave) {
      case TWave::Pulse:
        if (I.DutySweep > 0) {
          SweepPhase = Wrap(SweepPhase + I.SweepRate * SecondsPerSample);
          // Duty plus or minus DutySweep must stay within 0 and 1, or the single Wrap in Pulse no
          // longer suffices.
          Duty += I.DutySweep * SineOfTurn(SweepPhase);
        }
        Value = Pulse(Phase, Step, Duty);
        break;
      case TWave::Triangle: Value = Triangle(Phase); break;
      case TWave::Saw: Value = Saw(Phase, Step); break;
    }
    if (I.Detune > 0) {
      // Derived from Step, so both oscillators share the vibrato. At 440 Hz a Detune of 0.005
      // beats 2.2 times a second.
      const double DetunedStep = Step * (1.0 + I.Detune);
      DetunedPhase = Wrap(DetunedPhase + DetunedStep);
      const float Second = I.Wave == TWave::Pulse      ? Pulse(DetunedPhase, DetunedStep, Duty)
                           : I.Wave == TWave::Triangle ? Triangle(DetunedPhase)
                                                       : Saw(DetunedPhase, DetunedStep);
      Value = 0.5f * (Value + Second);
    }
    if (I.Sub > 0) {
      SubPhase = Wrap(SubPhase + 0.5 * Step);
      Value += I.Sub * Triangle(SubPhase);
    }
    if (I.Cutoff > 0) {
      // The filter runs ahead of the envelope and keeps its state across notes, so a retrigger
      // causes no jump in it.
      Lowpass += Coefficient * (Value - Lowpass);
      Value = Lowpass;
    }
    Add(Bus, N, Value * Envelope.Next() * I.Volume, Gains, I.EchoSend);
  }
}

// ---- Kick

TKick::TKick(const TDrumSettings& Drum) : Settings(Drum), Gains(PanGains(Drum.Pan)) {}

// Restarting the phase gives every hit the same sine body, while the noise generator runs on, so
// the clicks differ.
void TKick::Trigger(float Velocity) {
  Phase = 0;
  PitchSweep = 1.0f;
  Amplitude = Velocity;
  Click = Velocity;
}

void TKick::Render(const TBus& Bus) {
  static constexpr auto SweepFall = static_cast<float>(FallFactor(0.11));
  static constexpr auto AmplitudeFall = static_cast<float>(FallFactor(0.75));
  static constexpr auto ClickFall = static_cast<float>(FallFactor(0.012));
  // Tested once per block. Click starts at the same velocity and falls faster, so Amplitude alone
  // tells when the drum is done.
  if (Amplitude < Silence) return;
  for (int32_t N = 0; N < Bus.Frames; ++N) {
    // Sweeps from 196 Hz at the hit down towards 46 Hz.
    const double Frequency = 46.0 + 150.0 * PitchSweep;
    Phase = Wrap(Phase + Frequency * SecondsPerSample);
    const float Body = SineOfTurn(Phase) * Amplitude + 0.25f * Noise.Next() * Click;
    Add(Bus, N, Saturate(Body) * Settings.Volume, Gains, Settings.EchoSend);
    PitchSweep *= SweepFall;
    Amplitude *= AmplitudeFall;
    Click *= ClickFall;
  }
  if (Amplitude < Silence) Amplitude = 0;
}

// ---- Snare

TSnare::TSnare(const TDrumSettings& Drum) : Settings(Drum), Gains(PanGains(Drum.Pan)) {}

void TSnare::Trigger(float Velocity) {
  Phase = 0;
  PitchSweep = 1.0f;
  ToneAmplitude = Velocity;
  NoiseAmplitude = Velocity;
}

void TSnare::Render(const TBus& Bus) {
  static constexpr auto SweepFall = static_cast<float>(FallFactor(0.05));
  static constexpr auto ToneFall = static_cast<float>(FallFactor(0.18));
  static constexpr auto NoiseFall = static_cast<float>(FallFactor(0.4));
  static constexpr auto Upper = static_cast<float>(OnePoleCoefficient(9000.0));
  static constexpr auto Lower = static_cast<float>(OnePoleCoefficient(1200.0));
  // The noise outlasts the tone, 0.4 s against 0.18 s, so its level decides when to stop.
  if (NoiseAmplitude < Silence) return;
  for (int32_t N = 0; N < Bus.Frames; ++N) {
    const double Frequency = 175.0 + 80.0 * PitchSweep;
    Phase = Wrap(Phase + Frequency * SecondsPerSample);
    NoiseLow += Upper * (Noise.Next() - NoiseLow);
    // The second low-pass follows the output of the first; their difference keeps roughly the band
    // from 1200 to 9000 Hz.
    NoiseHigh += Lower * (NoiseLow - NoiseHigh);
    const float Band = NoiseLow - NoiseHigh;
    const float Sample = 0.6f * Triangle(Phase) * ToneAmplitude + 1.4f * Band * NoiseAmplitude;
    Add(Bus, N, Sample * Settings.Volume, Gains, Settings.EchoSend);
    PitchSweep *= SweepFall;
    ToneAmplitude *= ToneFall;
    NoiseAmplitude *= NoiseFall;
  }
  if (NoiseAmplitude < Silence) NoiseAmplitude = 0;
}

// ---- Cymbals

TCymbal::TCymbal(const TDrumSettings& Drum, float Cutoff, float Length, uint32_t Seed)
    : Settings(Drum),
      Gains(PanGains(Drum.Pan)),
      Noise(Seed),
      Coefficient(static_cast<float>(OnePoleCoefficient(Cutoff))),
      Fall(static_cast<float>(FallFactor(Length))) {}

void TCymbal::Trigger(float Velocity) { Amplitude = Velocity; }

void TCymbal::Render(const TBus& Bus) {
  if (Amplitude < Silence) return;
  for (int32_t N = 0; N < Bus.Frames; ++N) {
    const float White = Noise.Next();
    LowFirst += Coefficient * (White - LowFirst);
    LowSecond += Coefficient * (LowFirst - LowSecond);
    // Subtracting the twice low-passed noise from the white noise leaves the highs.
    Add(Bus, N, (White - LowSecond) * Amplitude * Settings.Volume, Gains, Settings.EchoSend);
    Amplitude *= Fall;
  }
  if (Amplitude < Silence) Amplitude = 0;
}

// ---- Echo

TEcho::TEcho(int32_t DelayFrames, float RepeatLevel, float Damping)
    : Left(static_cast<size_t>(DelayFrames), 0.0f),
      Right(static_cast<size_t>(DelayFrames), 0.0f),
      Feedback(RepeatLevel),
      Coefficient(static_cast<float>(OnePoleCoefficient(Damping))) {}

// Must run after the voices have filled Send for the block, and also on blocks with an empty send,
// since the delay lines still hold the tail. DelayFrames must be at least 1, and the repeat level
// below 1 for the echo to die away.
void TEcho::Render(const TBus& Bus) {
  constexpr float Trace = 1e-12f;  // flushed to zero so the dying tail never turns subnormal
  for (int32_t N = 0; N < Bus.Frames; ++N) {
    const float OutLeft = Left[Position];
    const float OutRight = Right[Position];
    DampedLeft += Coefficient * (OutLeft - DampedLeft);
    DampedRight += Coefficient * (OutRight - DampedRight);
    if (DampedLeft < Trace && DampedLeft > -Trace) DampedLeft = 0;
    if (DampedRight < Trace && DampedRight > -Trace) DampedRight = 0;
    // The slot was read above before being overwritten, which makes the delay exactly the buffer
    // length. With Feedback 0.5 and damping ignored, a send of 1 returns on the left at 1, then on
    // the right at 0.5, then on the left at 0.25.
    Left[Position] = Bus.Send[N] + Feedback * DampedRight;
    Right[Position] = Feedback * DampedLeft;
    if (++Position == Left.size()) Position = 0;
    Bus.Left[N] += OutLeft;
    Bus.Right[N] += OutRight;
  }
}

}  // namespace Tune
