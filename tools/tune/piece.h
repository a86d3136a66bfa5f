// SPDX-License-Identifier: MIT
// piece: the tune as data. Time runs in rows (sixteenth notes); the piece is an order list of
// sections, each naming a phrase per melodic channel, a chord per pad note and a drum pattern, and
// a transposition for all of its pitched parts. Every table is constexpr and checked at compile
// time (each phrase fills its section exactly, each drum lane covers it, every pitch is playable).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tools/tune/synth_math.h"

namespace Tune {

constexpr int32_t BeatsPerMinute = 140;
constexpr int32_t RowsPerBeat = 4;
constexpr int32_t RowsPerBar = 16;
// 140 beats a minute divides 44.1 kHz into whole sixteenths, so rows never drift against samples.
constexpr int32_t FramesPerRow = SampleRate * 60 / (BeatsPerMinute * RowsPerBeat);
static_assert(FramesPerRow * BeatsPerMinute * RowsPerBeat == SampleRate * 60);

// MIDI numbering (A4 = 69). Rest leaves the channel silent; Tie keeps the previous note sounding.
constexpr int8_t Rest = 0;
constexpr int8_t Tie = -1;

struct TNote {
  int8_t Pitch;
  uint8_t Rows;
};

struct TChord {
  int8_t Root;  // pitch class, C = 0
  bool Minor;
};

struct TChordNote {
  TChord Chord;
  uint8_t Rows;
};

// One character per row: '.' nothing, '1'..'9' a hit at a tenth of full strength per step, 'x' a
// full hit. A lane covers one pattern of four bars; a shorter section reads only its start.
constexpr int32_t RowsPerPattern = 4 * RowsPerBar;
using TDrumLane = std::array<char, RowsPerPattern>;

struct TDrumPattern {
  TDrumLane Kick;
  TDrumLane Snare;
  TDrumLane ClosedHat;
  TDrumLane OpenHat;
  TDrumLane Crash;
};

struct TSection {
  std::string_view Name;  // the part of the form it belongs to, shared by consecutive sections
  int32_t Rows;
  int8_t Transpose;  // semitones, applied to every pitched channel
  std::span<const TNote> Lead;
  std::span<const TNote> Counter;
  std::span<const TNote> Arpeggio;
  std::span<const TNote> Bass;
  std::span<const TChordNote> Pad;  // three voices, one per chord tone
  const TDrumPattern* Drums;        // null: no drums
};

// The order list, first section first.
std::span<const TSection> PieceSections();

// The three pad pitches of a chord, closest position inside one octave from F3 upward.
constexpr std::array<int32_t, 3> PadPitches(TChord Chord) {
  constexpr int32_t Lowest = 53;  // F3
  const int32_t Tones[3] = {Chord.Root, Chord.Root + (Chord.Minor ? 3 : 4), Chord.Root + 7};
  std::array<int32_t, 3> Pitches{};
  for (int32_t I = 0; I < 3; ++I) Pitches[I] = Lowest + (Tones[I] - Lowest % 12 + 24) % 12;
  for (int32_t I = 0; I < 3; ++I)
    for (int32_t J = I + 1; J < 3; ++J)
      if (Pitches[J] < Pitches[I]) {
        const int32_t Swap = Pitches[I];
        Pitches[I] = Pitches[J];
        Pitches[J] = Swap;
      }
  return Pitches;
}

}  // namespace Tune
