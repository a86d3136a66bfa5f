// SPDX-License-Identifier: MIT
// synth_math: the few transcendental functions the synthesizer needs, written out here so that the
// rendered bytes depend on no maths library. Everything is constexpr and nothing fails; Exp expects
// a finite argument.
#pragma once

#include <array>
#include <cstdint>

namespace Tune {

constexpr int32_t SampleRate = 44100;

constexpr double Pi = 3.14159265358979323846;
constexpr double Ln2 = 0.69314718055994530942;
constexpr double Ln1000 = 6.90775527898213705205;

// e^X: halve the argument until a short series is exact to double precision, then square back.
constexpr double Exp(double X) {
  int32_t Halvings = 0;
  while (X > 0.03125 || X < -0.03125) {
    X *= 0.5;
    ++Halvings;
  }
  double Term = 1.0;
  double Sum = 1.0;
  for (int32_t K = 1; K < 12; ++K) {
    Term *= X / K;
    Sum += Term;
  }
  while (Halvings-- > 0) Sum *= Sum;
  return Sum;
}

constexpr double Pow2(double X) { return Exp(X * Ln2); }

// Equal temperament, A4 (pitch 69) = 440 Hz.
constexpr double PitchFrequency(int32_t Pitch) { return 440.0 * Pow2((Pitch - 69) / 12.0); }

// The per-sample factor that takes a level down by 60 dB in Seconds.
constexpr double FallFactor(double Seconds) { return Exp(-Ln1000 / (Seconds * SampleRate)); }

// The coefficient of a one-pole low-pass with its corner at Hertz.
constexpr double OnePoleCoefficient(double Hertz) { return 1.0 - Exp(-2.0 * Pi * Hertz / SampleRate); }

// sin(X) for X in [-Pi, Pi]; the series has converged to double precision by its 15th term there.
constexpr double SineSeries(double X) {
  double Term = X;
  double Sum = X;
  for (int32_t K = 1; K < 16; ++K) {
    Term *= -X * X / ((2.0 * K) * (2.0 * K + 1.0));
    Sum += Term;
  }
  return Sum;
}

// sin(2 Pi Turn) for any finite Turn, exact to double precision (for set-up, not per sample).
constexpr double SineOfTurnExact(double Turn) {
  Turn -= static_cast<double>(static_cast<int64_t>(Turn));
  if (Turn < 0) Turn += 1.0;
  if (Turn > 0.5) Turn -= 1.0;
  return SineSeries(2.0 * Pi * Turn);
}

inline constexpr int32_t SineTableSize = 4096;

// One cycle of sine plus a guard entry, so interpolation never wraps.
inline constexpr std::array<float, SineTableSize + 1> SineTable = [] {
  std::array<float, SineTableSize + 1> Table{};
  for (int32_t I = 0; I <= SineTableSize; ++I)
    Table[I] = static_cast<float>(SineOfTurnExact(static_cast<double>(I) / SineTableSize));
  return Table;
}();

// sin(2 Pi Turn) for Turn in [0, 1), from the table with linear interpolation (error below 3e-7).
inline float SineOfTurn(double Turn) {
  const double Position = Turn * SineTableSize;
  const auto Index = static_cast<int32_t>(Position);
  const auto Fraction = static_cast<float>(Position - Index);
  return SineTable[Index] + (SineTable[Index + 1] - SineTable[Index]) * Fraction;
}

}  // namespace Tune
