// SPDX-License-Identifier: MIT
// The piece: an up-tempo tune in A minor that lifts to B minor for its return.
//
//   Intro      pad and arpeggio alone, then bass and a four-on-the-floor kick with a snare fill
//   Theme      eight bars of melody (i VI III VII | i VI VII i), played twice, the second time
//              with a harmony a third below and a higher ending
//   Variation  a sequence over iv i V i | VI VII V V, climbing to the top of the range
//   Break      no lead and almost no drums: a slow line over the pad, then a snare roll that
//              builds into the new key
//   Return     the theme and the variation a whole tone up, harmonised, with busier drums
//   Outro      a cadence iv VI VII V onto a held tonic chord that rings out
//
// Melodies are written in A minor; the order list transposes whole sections.

#include "tools/tune/piece.h"

namespace Tune {

namespace {

// ---- Pitch names (MIDI numbers); "s" is sharp.
constexpr int8_t A2 = 45;
constexpr int8_t G4 = 67, Gs4 = 68, A4 = 69, B4 = 71;
constexpr int8_t C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, Gs5 = 80, A5 = 81, B5 = 83;
constexpr int8_t C6 = 84, D6 = 86;

// ---- Chords, one per bar.
namespace Chord {
constexpr TChord Am{9, true}, Dm{2, true};
constexpr TChord C{0, false}, E{4, false}, F{5, false}, G{7, false};
}  // namespace Chord

constexpr uint8_t Bar = RowsPerBar;
using TProgression = std::array<TChordNote, 4>;

constexpr TProgression ThemeOpening = {{{Chord::Am, Bar}, {Chord::F, Bar}, {Chord::C, Bar}, {Chord::G, Bar}}};
constexpr TProgression ThemeClosing = {{{Chord::Am, Bar}, {Chord::F, Bar}, {Chord::G, Bar}, {Chord::Am, Bar}}};
constexpr TProgression VariationOpening = {{{Chord::Dm, Bar}, {Chord::Am, Bar}, {Chord::E, Bar}, {Chord::Am, Bar}}};
constexpr TProgression VariationClosing = {{{Chord::F, Bar}, {Chord::G, Bar}, {Chord::E, Bar}, {Chord::E, Bar}}};
constexpr TProgression BreakOpening = {{{Chord::F, Bar}, {Chord::G, Bar}, {Chord::Am, Bar}, {Chord::Am, Bar}}};
constexpr TProgression OutroCadence = {{{Chord::Dm, Bar}, {Chord::F, Bar}, {Chord::G, Bar}, {Chord::E, Bar}}};
constexpr TChordNote FinalChord[] = {{Chord::Am, Bar}};

// ---- Melodies. The theme leans on a 3+3+2 rhythm; the variation answers with long notes.

// One bar a row, its chord in the comment.
// clang-format off
constexpr TNote ThemeLeadOpening[] = {
    {E5, 3}, {E5, 3}, {D5, 2}, {C5, 2}, {D5, 2}, {E5, 4},  // Am
    {F5, 3}, {E5, 3}, {C5, 2}, {A4, 8},                    // F
    {G5, 3}, {E5, 3}, {C5, 2}, {D5, 2}, {E5, 2}, {G5, 4},  // C
    {D5, 6}, {B4, 2}, {G4, 4}, {A4, 2}, {B4, 2},           // G
};
constexpr TNote ThemeLeadClosing[] = {
    {C5, 3}, {C5, 3}, {E5, 2}, {A5, 6}, {G5, 2},  // Am
    {F5, 3}, {E5, 3}, {C5, 2}, {F5, 4}, {A5, 4},  // F
    {G5, 3}, {F5, 3}, {D5, 2}, {B4, 4}, {D5, 4},  // G
    {C5, 2}, {B4, 2}, {A4, 8}, {Rest, 4},         // Am: settles, leaving room to breathe
};
constexpr TNote ThemeLeadLift[] = {
    {C5, 3}, {C5, 3}, {E5, 2}, {A5, 6}, {G5, 2},  // Am
    {F5, 3}, {E5, 3}, {C5, 2}, {F5, 4}, {A5, 4},  // F
    {G5, 3}, {F5, 3}, {D5, 2}, {B4, 4}, {D5, 4},  // G
    {C5, 2}, {B4, 2}, {A4, 4}, {E5, 2}, {A5, 6},  // Am: leaps up an octave into what follows
};
constexpr TNote VariationLeadOpening[] = {
    {F5, 4}, {E5, 2}, {D5, 2}, {A5, 8},             // Dm
    {C6, 4}, {B5, 2}, {A5, 2}, {E5, 8},             // Am
    {B5, 4}, {Gs5, 2}, {E5, 2}, {D5, 4}, {B4, 4},   // E
    {C5, 6}, {E5, 2}, {A5, 8},                      // Am
};
constexpr TNote VariationLeadClosing[] = {
    {A5, 4}, {G5, 2}, {F5, 2}, {C6, 8},              // F
    {B5, 4}, {A5, 2}, {G5, 2}, {D5, 8},              // G
    {E5, 4}, {Gs5, 4}, {B5, 4}, {Gs5, 4},            // E
    {E5, 8}, {D5, 4}, {B4, 4},                       // E
};
// Guide tones under the variation's first pass.
constexpr TNote VariationCounterOpening[] = {{A4, 16}, {A4, 8}, {C5, 8}, {B4, 16}, {C5, 16}};
constexpr TNote VariationCounterClosing[] = {{A4, 16}, {B4, 16}, {Gs4, 16}, {B4, 16}};
// The break's slow line, on the softer counter voice.
constexpr TNote BreakLineOpening[] = {
    {C6, 6}, {A5, 6}, {F5, 4},   // F
    {G5, 6}, {B5, 6}, {D6, 4},   // G
    {C6, 8}, {B5, 4}, {A5, 4},   // Am
    {E5, 16},                    // Am
};
constexpr TNote BreakLineClosing[] = {
    {C6, 6}, {A5, 6}, {F5, 4},   // F
    {G5, 6}, {B5, 6}, {D6, 4},   // G
    {B5, 8}, {Gs5, 8},           // E
    {Rest, 16},                  // E: the snare roll has the bar
};
constexpr TNote OutroLead[] = {
    {F5, 3}, {F5, 3}, {E5, 2}, {D5, 2}, {E5, 2}, {F5, 4},  // Dm: the theme's rhythm, a step up
    {A5, 3}, {G5, 3}, {F5, 2}, {C5, 8},                    // F
    {G5, 3}, {F5, 3}, {D5, 2}, {B4, 4}, {D5, 4},           // G
    {B5, 6}, {Gs5, 2}, {E5, 4}, {Gs5, 4},                  // E: the leading tone, left hanging
};
constexpr TNote FinalLead[] = {{A5, 16}};
constexpr TNote FinalCounter[] = {{E5, 16}};
constexpr TNote FinalBass[] = {{A2, 16}};
// clang-format on

// ---- Generated parts. Each takes a progression of whole-bar chords.

constexpr int32_t PlaceAbove(int32_t PitchClass, int32_t Lowest) {
  return Lowest + (PitchClass - Lowest % 12 + 24) % 12;
}
constexpr int32_t Third(TChord Chord) { return Chord.Minor ? 3 : 4; }

constexpr void RequireWholeBars(const TProgression& Chords) {
  for (const auto& Note : Chords)
    if (Note.Rows != Bar) throw "generated parts take one chord per bar";
}

enum class TBassStyle : uint8_t { Whole, Pump, Drive, Fill };

// Eighth notes from the root between E2 and D#3: octave pumping, a 3+3+2 drive, or a fill that
// climbs through the fifth at the end of a phrase.
constexpr std::array<TNote, 32> BassLine(const TProgression& Chords, const std::array<TBassStyle, 4>& Styles) {
  RequireWholeBars(Chords);
  std::array<TNote, 32> Notes{};
  for (size_t B = 0; B < 4; ++B) {
    const TChord Chord = Chords[B].Chord;
    const auto Root = static_cast<int8_t>(PlaceAbove(Chord.Root, 40));
    const auto Octave = static_cast<int8_t>(Root + 12);
    const auto Fifth = static_cast<int8_t>(Root + 7);
    const auto HighThird = static_cast<int8_t>(Root + 12 + Third(Chord));
    std::array<int8_t, 8> Steps{};
    switch (Styles[B]) {
      case TBassStyle::Whole: Steps = {Root, Tie, Tie, Tie, Tie, Tie, Tie, Tie}; break;
      case TBassStyle::Pump: Steps = {Root, Octave, Root, Octave, Root, Octave, Root, Octave}; break;
      case TBassStyle::Drive: Steps = {Root, Root, Octave, Root, Root, Octave, Root, Octave}; break;
      case TBassStyle::Fill: Steps = {Root, Octave, Root, Octave, Fifth, Octave, Fifth, HighThird}; break;
    }
    for (size_t S = 0; S < 8; ++S) Notes[B * 8 + S] = {Steps[S], 2};
  }
  return Notes;
}

enum class TArpeggioShape : uint8_t { Up, UpDown };

// Sixteenths through root, third, fifth and octave, from a root between G4 and F#5.
constexpr std::array<TNote, 64> Arpeggio(const TProgression& Chords, TArpeggioShape Shape) {
  RequireWholeBars(Chords);
  constexpr int32_t UpDown[6] = {0, 1, 2, 3, 2, 1};
  std::array<TNote, 64> Notes{};
  for (size_t B = 0; B < 4; ++B) {
    const TChord Chord = Chords[B].Chord;
    const int32_t Root = PlaceAbove(Chord.Root, 67);
    const int32_t Tones[4] = {Root, Root + Third(Chord), Root + 7, Root + 12};
    for (int32_t Row = 0; Row < Bar; ++Row) {
      const int32_t Tone = Shape == TArpeggioShape::Up ? Tones[Row % 4] : Tones[UpDown[Row % 6]];
      Notes[B * Bar + static_cast<size_t>(Row)] = {static_cast<int8_t>(Tone), 1};
    }
  }
  return Notes;
}

// A harmony a diatonic third below (A natural minor); a note that would sit a semitone under a
// major chord's third (G under E major's G#) is raised onto it.
template <size_t N>
constexpr std::array<TNote, N> ThirdBelow(const TNote (&Melody)[N], const TProgression& Chords) {
  RequireWholeBars(Chords);
  constexpr int32_t Offsets[7] = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G above A
  std::array<TNote, N> Notes{};
  int32_t Row = 0;
  for (size_t I = 0; I < N; ++I) {
    Notes[I] = Melody[I];
    const int32_t Pitch = Melody[I].Pitch;
    if (Pitch > 0) {
      const int32_t Above = Pitch - 9;
      // A sharpened note (the G# of E major) counts as the scale note it raises.
      int32_t Degree = -1;
      for (int32_t D = 0; D < 7; ++D)
        if (Offsets[D] == Above % 12) Degree = D;
      for (int32_t D = 0; D < 7 && Degree < 0; ++D)
        if (Offsets[D] == Above % 12 - 1) Degree = D;
      if (Degree < 0) throw "no scale degree";
      const int32_t Lower = (Above / 12) * 7 + Degree - 2;
      int32_t Harmony = 9 + (Lower / 7) * 12 + Offsets[Lower % 7];
      const TChord Chord = Chords[static_cast<size_t>(Row / Bar)].Chord;
      if (!Chord.Minor && (Harmony + 1) % 12 == (Chord.Root + 4) % 12) ++Harmony;
      Notes[I].Pitch = static_cast<int8_t>(Harmony);
    }
    Row += Melody[I].Rows;
  }
  return Notes;
}

using enum TBassStyle;

constexpr auto IntroArpeggio = Arpeggio(ThemeOpening, TArpeggioShape::Up);
constexpr auto IntroBass = BassLine(ThemeOpening, {Pump, Pump, Pump, Fill});
constexpr auto ThemeOpeningArpeggio = Arpeggio(ThemeOpening, TArpeggioShape::UpDown);
constexpr auto ThemeClosingArpeggio = Arpeggio(ThemeClosing, TArpeggioShape::UpDown);
constexpr auto ThemeOpeningBass = BassLine(ThemeOpening, {Pump, Pump, Pump, Pump});
constexpr auto ThemeClosingBass = BassLine(ThemeClosing, {Pump, Pump, Pump, Fill});
constexpr auto ThemeOpeningHarmony = ThirdBelow(ThemeLeadOpening, ThemeOpening);
constexpr auto ThemeClosingHarmony = ThirdBelow(ThemeLeadClosing, ThemeClosing);
constexpr auto ThemeLiftHarmony = ThirdBelow(ThemeLeadLift, ThemeClosing);
constexpr auto VariationOpeningArpeggio = Arpeggio(VariationOpening, TArpeggioShape::Up);
constexpr auto VariationClosingArpeggio = Arpeggio(VariationClosing, TArpeggioShape::Up);
constexpr auto VariationOpeningBass = BassLine(VariationOpening, {Drive, Drive, Drive, Drive});
constexpr auto VariationClosingBass = BassLine(VariationClosing, {Drive, Drive, Drive, Fill});
constexpr auto VariationOpeningHarmony = ThirdBelow(VariationLeadOpening, VariationOpening);
constexpr auto VariationClosingHarmony = ThirdBelow(VariationLeadClosing, VariationClosing);
constexpr auto BreakOpeningArpeggio = Arpeggio(BreakOpening, TArpeggioShape::UpDown);
constexpr auto BreakClosingArpeggio = Arpeggio(VariationClosing, TArpeggioShape::Up);
constexpr auto BreakOpeningBass = BassLine(BreakOpening, {Whole, Whole, Whole, Whole});
constexpr auto BreakClosingBass = BassLine(VariationClosing, {Whole, Whole, Pump, Pump});
constexpr auto OutroArpeggio = Arpeggio(OutroCadence, TArpeggioShape::UpDown);
constexpr auto OutroBass = BassLine(OutroCadence, {Pump, Pump, Drive, Fill});
constexpr auto OutroHarmony = ThirdBelow(OutroLead, OutroCadence);

// ---- Drums

constexpr TDrumLane Lane(std::string_view First, std::string_view Second, std::string_view Third,
                         std::string_view Fourth) {
  const std::string_view Bars[4] = {First, Second, Third, Fourth};
  TDrumLane Steps{};
  for (size_t B = 0; B < 4; ++B) {
    if (Bars[B].size() != static_cast<size_t>(Bar)) throw "a drum bar has sixteen rows";
    for (size_t Row = 0; Row < Bars[B].size(); ++Row) {
      const char Step = Bars[B][Row];
      if (Step != '.' && Step != 'x' && (Step < '1' || Step > '9')) throw "unknown drum step";
      Steps[B * Bar + Row] = Step;
    }
  }
  return Steps;
}
constexpr TDrumLane Lane(std::string_view Every) { return Lane(Every, Every, Every, Every); }

constexpr std::string_view None = "................";
constexpr std::string_view CrashOnOne = "x...............";
constexpr TDrumLane Nothing = Lane(None);
constexpr TDrumLane Opening = Lane(CrashOnOne, None, None, None);

// Each pattern: kick, snare, closed hats, open hats, crash; a lane for each of its four bars.
// clang-format off
constexpr TDrumPattern IntroQuiet = {
    Nothing, Nothing, Lane(None, None, "..2...2...2...2.", "..3...3...3...3."), Nothing, Nothing};
constexpr TDrumPattern IntroBeat = {
    Lane("x...x...x...x...", "x...x...x...x...", "x...x...x...x...", "x...x...x.x.x..."),
    Lane(None, None, None, "........5.6.7899"),
    Lane("..3...3...3...3.", "..3...3...3...3.", "..3...3...3...3.", "..3...3........."),
    Nothing, Nothing};
// The theme's groove: kick on one, the and of two and three; snare on the backbeat.
constexpr TDrumLane ThemeKick = Lane("x.....x.x.......", "x.....x.x.......", "x.....x.x.......", "x.....x.x.x.....");
constexpr TDrumLane ThemeHats = Lane("3.6.3.6.3.6.3.6.", "3.6.3.6.3.6.3.6.", "3.6.3.6.3.6.3.6.", "3.6.3.6.3.6.....");
constexpr TDrumPattern ThemeStart = {
    ThemeKick, Lane("....x.......x..."), ThemeHats, Nothing, Opening};
constexpr TDrumPattern ThemeFill = {
    ThemeKick, Lane("....x.......x...", "....x.......x...", "....x.......x...", "....x...5.6.x7x9"),
    ThemeHats, Nothing, Nothing};
constexpr TDrumPattern ThemeFillToVariation = {
    ThemeKick, Lane("....x.......x...", "....x.......x...", "....x.......x...", "....x...x7x8x9xx"),
    ThemeHats, Nothing, Nothing};
// The variation drives with four on the floor and open hats on the off-beats.
constexpr TDrumLane FourKick = Lane("x...x...x...x...");
constexpr TDrumLane OffbeatClosed = Lane("3..23..23..23..2");
constexpr TDrumLane OffbeatOpen = Lane("..6...6...6...6.");
constexpr TDrumPattern VariationStart = {FourKick, Lane("....x.......x..."), OffbeatClosed, OffbeatOpen, Opening};
constexpr TDrumPattern VariationFill = {
    Lane("x...x...x...x...", "x...x...x...x...", "x...x...x...x...", "x...x...x.x.x.x."),
    Lane("....x.......x...", "....x.......x...", "....x.......x...", "....x...6.7.8899"),
    Lane("3..23..23..23..2", "3..23..23..23..2", "3..23..23..23..2", "3..2............"),
    Lane("..6...6...6...6.", "..6...6...6...6.", "..6...6...6...6.", "..6............."),
    Nothing};
constexpr TDrumPattern BreakQuiet = {
    Nothing, Nothing, Lane(None, None, "..2...2...2...2.", "..2...2...2...2."), Nothing, Opening};
// Kick on the beat, then eighths and sixteenths of snare rising to full strength.
constexpr TDrumPattern BreakBuild = {
    Lane("x.......x.......", "x.......x.......", "x...x...x...x...", "x...x...x...x..."),
    Lane(None, "............3.3.", "4.4.4.4.5.5.5.5.", "6677778888999xxx"),
    Lane("..2...2...2...2.", "..2...2...2...2.", "..3...3...3...3.", None),
    Nothing, Nothing};
// The return's groove adds a kick on the and of four, a ghost snare and the off-beat open hats.
constexpr TDrumLane ReturnKick = Lane("x.....x.x.....x.", "x.....x.x.....x.", "x.....x.x.....x.", "x.....x.x.x.....");
constexpr TDrumLane ReturnSnare = Lane("....x..2....x...");
constexpr TDrumPattern ReturnStart = {ReturnKick, ReturnSnare, OffbeatClosed, OffbeatOpen, Opening};
constexpr TDrumPattern ReturnFill = {
    ReturnKick, Lane("....x..2....x...", "....x..2....x...", "....x..2....x...", "....x...5.6.x7x9"),
    Lane("3..23..23..23..2", "3..23..23..23..2", "3..23..23..23..2", "3..23..2........"),
    Lane("..6...6...6...6.", "..6...6...6...6.", "..6...6...6...6.", "..6...6........."), Nothing};
constexpr TDrumPattern OutroDrums = {
    Lane("x.....x.x.......", "x.....x.x.......", "x...x...x...x...", "x...x...x.x.x.x."),
    Lane("....x.......x...", "....x.......x...", "....x.......x...", "....x...6.7.8.9x"),
    Lane("3.6.3.6.3.6.3.6.", "3.6.3.6.3.6.3.6.", "3.6.3.6.3.6.3.6.", None),
    Nothing, Opening};
constexpr TDrumPattern FinalHit = {Opening, Nothing, Nothing, Nothing, Opening};
// clang-format on

// ---- The order list.

constexpr int32_t Pattern = RowsPerPattern;
constexpr int8_t Lift = 2;  // the return sits a whole tone higher

// One section a row, its parts in the order of TSection.
// clang-format off
constexpr TSection Sections[] = {
    {"Intro", Pattern, 0, {}, {}, IntroArpeggio, {}, ThemeOpening, &IntroQuiet},
    {"Intro", Pattern, 0, {}, {}, IntroArpeggio, IntroBass, ThemeOpening, &IntroBeat},
    {"Theme", Pattern, 0, ThemeLeadOpening, {}, ThemeOpeningArpeggio, ThemeOpeningBass, ThemeOpening, &ThemeStart},
    {"Theme", Pattern, 0, ThemeLeadClosing, {}, ThemeClosingArpeggio, ThemeClosingBass, ThemeClosing, &ThemeFill},
    {"Theme", Pattern, 0, ThemeLeadOpening, ThemeOpeningHarmony, ThemeOpeningArpeggio, ThemeOpeningBass, ThemeOpening,
     &ThemeStart},
    {"Theme", Pattern, 0, ThemeLeadLift, ThemeLiftHarmony, ThemeClosingArpeggio, ThemeClosingBass, ThemeClosing,
     &ThemeFillToVariation},
    {"Variation", Pattern, 0, VariationLeadOpening, VariationCounterOpening, VariationOpeningArpeggio,
     VariationOpeningBass, VariationOpening, &VariationStart},
    {"Variation", Pattern, 0, VariationLeadClosing, VariationCounterClosing, VariationClosingArpeggio,
     VariationClosingBass, VariationClosing, &VariationFill},
    {"Break", Pattern, 0, {}, BreakLineOpening, BreakOpeningArpeggio, BreakOpeningBass, BreakOpening, &BreakQuiet},
    {"Break", Pattern, Lift, {}, BreakLineClosing, BreakClosingArpeggio, BreakClosingBass, VariationClosing,
     &BreakBuild},
    {"Return", Pattern, Lift, ThemeLeadOpening, ThemeOpeningHarmony, ThemeOpeningArpeggio, ThemeOpeningBass,
     ThemeOpening, &ReturnStart},
    {"Return", Pattern, Lift, ThemeLeadClosing, ThemeClosingHarmony, ThemeClosingArpeggio, ThemeClosingBass,
     ThemeClosing, &ReturnFill},
    {"Return", Pattern, Lift, ThemeLeadOpening, ThemeOpeningHarmony, ThemeOpeningArpeggio, ThemeOpeningBass,
     ThemeOpening, &ReturnStart},
    {"Return", Pattern, Lift, ThemeLeadLift, ThemeLiftHarmony, ThemeClosingArpeggio, ThemeClosingBass, ThemeClosing,
     &ThemeFillToVariation},
    {"Return", Pattern, Lift, VariationLeadOpening, VariationOpeningHarmony, VariationOpeningArpeggio,
     VariationOpeningBass, VariationOpening, &VariationStart},
    {"Return", Pattern, Lift, VariationLeadClosing, VariationClosingHarmony, VariationClosingArpeggio,
     VariationClosingBass, VariationClosing, &VariationFill},
    {"Outro", Pattern, Lift, OutroLead, OutroHarmony, OutroArpeggio, OutroBass, OutroCadence, &OutroDrums},
    {"Outro", Bar, Lift, FinalLead, FinalCounter, {}, FinalBass, FinalChord, &FinalHit},
};
// clang-format on

// ---- Compile-time checks of the order list.

constexpr int32_t RowsOf(std::span<const TNote> Phrase) {
  int32_t Rows = 0;
  for (const TNote& Note : Phrase) {
    if (Note.Rows == 0) throw "a note lasts at least one row";
    Rows += Note.Rows;
  }
  return Rows;
}

constexpr bool WellFormed() {
  for (const TSection& Section : Sections) {
    if (Section.Rows <= 0 || Section.Rows > RowsPerPattern) throw "a section is one to four bars long";
    for (const auto Phrase : {Section.Lead, Section.Counter, Section.Arpeggio, Section.Bass}) {
      if (!Phrase.empty() && RowsOf(Phrase) != Section.Rows) throw "a phrase must fill its section";
      for (const TNote& Note : Phrase)
        if (Note.Pitch > 0 && (Note.Pitch + Section.Transpose < 28 || Note.Pitch + Section.Transpose > 100))
          throw "a pitch outside the playable range";
    }
    int32_t ChordRows = 0;
    for (const TChordNote& Chord : Section.Pad) ChordRows += Chord.Rows;
    if (!Section.Pad.empty() && ChordRows != Section.Rows) throw "the chords must fill their section";
  }
  return true;
}
static_assert(WellFormed());

}  // namespace

std::span<const TSection> PieceSections() { return Sections; }

}  // namespace Tune
