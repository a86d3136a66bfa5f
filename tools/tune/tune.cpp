// SPDX-License-Identifier: MIT
#include "tools/tune/tune.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "tools/tune/piece.h"
#include "tools/tune/synth.h"

namespace Tune {

namespace {

// ---- The band. Levels were balanced by rendering each part alone: lead and bass lead the mix,
// the counter voice sits about 4 dB under the lead, pad and arpeggio are background.

// Each instrument reads as a patch sheet, its settings grouped by stage.
// clang-format off
constexpr TInstrument LeadInstrument = {
    .Wave = TWave::Pulse, .Duty = 0.25f, .DutySweep = 0.06f, .SweepRate = 0.3f, .Detune = 0, .Sub = 0,
    .Cutoff = 6500, .VibratoDepth = 0.22f, .VibratoRate = 5.6f, .VibratoDelay = 0.16f, .Legato = 0.86f,
    .Envelope = {.Attack = 0.004f, .Decay = 0.9f, .Sustain = 0.6f, .Release = 0.45f},
    .Volume = 0.30f, .Pan = 0.1f, .EchoSend = 0.28f};
// Pulse-width sweep makes the counter voice shimmer, softer and wider than the lead.
constexpr TInstrument CounterInstrument = {
    .Wave = TWave::Pulse, .Duty = 0.5f, .DutySweep = 0.3f, .SweepRate = 0.55f, .Detune = 0, .Sub = 0,
    .Cutoff = 3600, .VibratoDepth = 0.15f, .VibratoRate = 5.0f, .VibratoDelay = 0.25f, .Legato = 0.92f,
    .Envelope = {.Attack = 0.01f, .Decay = 1.2f, .Sustain = 0.65f, .Release = 0.6f},
    .Volume = 0.17f, .Pan = -0.45f, .EchoSend = 0.35f};
constexpr TInstrument ArpeggioInstrument = {
    .Wave = TWave::Pulse, .Duty = 0.125f, .DutySweep = 0, .SweepRate = 0, .Detune = 0, .Sub = 0,
    .Cutoff = 5000, .VibratoDepth = 0, .VibratoRate = 0, .VibratoDelay = 0, .Legato = 0.6f,
    .Envelope = {.Attack = 0.002f, .Decay = 0.2f, .Sustain = 0, .Release = 0.08f},
    .Volume = 0.15f, .Pan = 0.5f, .EchoSend = 0.4f};
constexpr TInstrument BassInstrument = {
    .Wave = TWave::Pulse, .Duty = 0.5f, .DutySweep = 0, .SweepRate = 0, .Detune = 0, .Sub = 0.7f,
    .Cutoff = 1000, .VibratoDepth = 0, .VibratoRate = 0, .VibratoDelay = 0, .Legato = 0.8f,
    .Envelope = {.Attack = 0.003f, .Decay = 0.5f, .Sustain = 0.55f, .Release = 0.1f},
    .Volume = 0.30f, .Pan = 0, .EchoSend = 0};
constexpr TInstrument PadInstrument(float Pan) {
  return {.Wave = TWave::Saw, .Duty = 0, .DutySweep = 0, .SweepRate = 0, .Detune = 0.004f, .Sub = 0,
          .Cutoff = 1900, .VibratoDepth = 0, .VibratoRate = 0, .VibratoDelay = 0, .Legato = 1.0f,
          .Envelope = {.Attack = 0.2f, .Decay = 1.5f, .Sustain = 0.75f, .Release = 1.4f},
          .Volume = 0.08f, .Pan = Pan, .EchoSend = 0.12f};
}
// clang-format on
constexpr TInstrument PadInstruments[3] = {PadInstrument(-0.6f), PadInstrument(0), PadInstrument(0.6f)};

constexpr TDrumSettings KickSettings = {.Volume = 0.55f, .Pan = 0, .EchoSend = 0};
constexpr TDrumSettings SnareSettings = {.Volume = 0.40f, .Pan = -0.08f, .EchoSend = 0.1f};
constexpr TDrumSettings ClosedHatSettings = {.Volume = 0.6f, .Pan = 0.3f, .EchoSend = 0.03f};
constexpr TDrumSettings OpenHatSettings = {.Volume = 0.4f, .Pan = 0.3f, .EchoSend = 0.05f};
constexpr TDrumSettings CrashSettings = {.Volume = 0.15f, .Pan = -0.3f, .EchoSend = 0.12f};

constexpr int32_t EchoFrames = 3 * FramesPerRow;  // a dotted eighth
constexpr float EchoFeedback = 0.42f;
constexpr float EchoDamping = 3200;

// Measured over the whole piece: peaks near -2.5 dBFS, the average near -15 dBFS.
constexpr double MasterGain = 0.8;
// A DC blocker at about 5 Hz: what the envelopes leave of the oscillators' asymmetry never reaches
// the file.
constexpr double DcPole = 1.0 - 2.0 * Pi * 5.0 / SampleRate;
// Above Knee the master bends smoothly (slope 1 at the knee) towards Ceiling, which it never
// reaches: kick transients are rounded off instead of clipping, and no sample can pass -1.3 dBFS,
// leaving the encoder room for its overshoot.
constexpr double Knee = 0.55;
constexpr double Ceiling = 0.86;

// Time after the last section for the final chord's release and the echoes to fall below the
// smallest 16-bit step; the last second of the file is silent.
constexpr int64_t TailFrames = int64_t{4} * SampleRate;

int64_t SectionFrames() {
  int64_t Frames = 0;
  for (const TSection& Section : PieceSections()) Frames += int64_t{Section.Rows} * FramesPerRow;
  return Frames;
}

float Velocity(char Step) {
  if (Step == 'x') return 1.0f;
  if (Step >= '1' && Step <= '9') return static_cast<float>(Step - '0') * 0.1f;
  return 0;
}

// Plays the order list row by row; after the last section it renders whatever still rings.
class TSequencer {
 public:
  // Renders the next row into Out: FramesPerRow interleaved stereo frames.
  void RenderRow(int16_t* Out) {
    StartRow();
    Left.fill(0);
    Right.fill(0);
    Send.fill(0);
    const TBus Bus = {Left.data(), Right.data(), Send.data(), FramesPerRow};
    Lead.Render(Bus);
    Counter.Render(Bus);
    Arpeggio.Render(Bus);
    Bass.Render(Bus);
    for (TToneVoice& Pad : Pads) Pad.Render(Bus);
    Kick.Render(Bus);
    Snare.Render(Bus);
    ClosedHat.Render(Bus);
    OpenHat.Render(Bus);
    Crash.Render(Bus);
    Echo.Render(Bus);
    for (ptrdiff_t N = 0; N < FramesPerRow; ++N) {
      Out[2 * N] = Master(Left[N], DcLeft);
      Out[2 * N + 1] = Master(Right[N], DcRight);
    }
  }

 private:
  struct TCursor {
    size_t Index = 0;
    int32_t NextRow = 0;
  };
  struct TDcBlocker {
    double In = 0;
    double Out = 0;
  };

  static int16_t Master(float Sample, TDcBlocker& Blocker) {
    const double Out = Sample - Blocker.In + DcPole * Blocker.Out;
    Blocker.In = Sample;
    Blocker.Out = Out;
    const double Level = Out * MasterGain;
    const double Magnitude = Level < 0 ? -Level : Level;
    double Shaped = Level;
    if (Magnitude > Knee) {
      const double Over = Magnitude - Knee;
      Shaped = (Knee + Over / (1.0 + Over / (Ceiling - Knee))) * (Level < 0 ? -1.0 : 1.0);
    }
    const double Scaled = std::nearbyint(Shaped * 32767.0);
    return static_cast<int16_t>(std::clamp(Scaled, -32768.0, 32767.0));
  }

  // The note of Phrase starting at this row, if any, with its length including the ties after it.
  template <typename TEntry, typename TPlay>
  void Advance(std::span<const TEntry> Phrase, TCursor& Cursor, TPlay Play) {
    if (Cursor.Index >= Phrase.size() || Cursor.NextRow != Row) return;
    int32_t Rows = Phrase[Cursor.Index].Rows;
    for (size_t Next = Cursor.Index + 1; Next < Phrase.size(); ++Next) {
      if constexpr (std::is_same_v<TEntry, TNote>) {
        if (Phrase[Next].Pitch != Tie) break;
        Rows += Phrase[Next].Rows;
      } else {
        break;
      }
    }
    Play(Phrase[Cursor.Index], Rows);
    Cursor.NextRow += Phrase[Cursor.Index].Rows;
    ++Cursor.Index;
  }

  void PlayNotes(std::span<const TNote> Phrase, TCursor& Cursor, TToneVoice& Voice, const TInstrument& Instrument,
                 int32_t Transpose) {
    Advance(Phrase, Cursor, [&](const TNote& Note, int32_t Rows) {
      if (Note.Pitch > 0) Voice.NoteOn(Note.Pitch + Transpose, Gate(Rows, Instrument));
    });
  }

  static int64_t Gate(int32_t Rows, const TInstrument& Instrument) {
    return static_cast<int64_t>(static_cast<double>(Rows) * FramesPerRow * Instrument.Legato);
  }

  void StartRow() {
    const auto Sections = PieceSections();
    if (SectionIndex >= Sections.size()) return;
    const TSection& Section = Sections[SectionIndex];
    const int32_t Transpose = Section.Transpose;
    PlayNotes(Section.Lead, Cursors[0], Lead, LeadInstrument, Transpose);
    PlayNotes(Section.Counter, Cursors[1], Counter, CounterInstrument, Transpose);
    PlayNotes(Section.Arpeggio, Cursors[2], Arpeggio, ArpeggioInstrument, Transpose);
    PlayNotes(Section.Bass, Cursors[3], Bass, BassInstrument, Transpose);
    Advance(Section.Pad, Cursors[4], [&](const TChordNote& Chord, int32_t Rows) {
      const auto Pitches = PadPitches(Chord.Chord);
      for (size_t I = 0; I < 3; ++I) Pads[I].NoteOn(Pitches[I] + Transpose, Gate(Rows, PadInstruments[I]));
    });
    if (Section.Drums) {
      const size_t At = static_cast<size_t>(Row);
      if (const float V = Velocity(Section.Drums->Kick[At]); V > 0) Kick.Trigger(V);
      if (const float V = Velocity(Section.Drums->Snare[At]); V > 0) Snare.Trigger(V);
      if (const float V = Velocity(Section.Drums->ClosedHat[At]); V > 0) ClosedHat.Trigger(V);
      if (const float V = Velocity(Section.Drums->OpenHat[At]); V > 0) OpenHat.Trigger(V);
      if (const float V = Velocity(Section.Drums->Crash[At]); V > 0) Crash.Trigger(V);
    }
    if (++Row == Section.Rows) {
      Row = 0;
      ++SectionIndex;
      Cursors = {};
    }
  }

  size_t SectionIndex = 0;
  int32_t Row = 0;
  std::array<TCursor, 5> Cursors{};

  TToneVoice Lead{LeadInstrument};
  TToneVoice Counter{CounterInstrument};
  TToneVoice Arpeggio{ArpeggioInstrument};
  TToneVoice Bass{BassInstrument};
  std::array<TToneVoice, 3> Pads{TToneVoice{PadInstruments[0]}, TToneVoice{PadInstruments[1]},
                                 TToneVoice{PadInstruments[2]}};
  TAlternating<TKick> Kick{KickSettings};
  TAlternating<TSnare> Snare{SnareSettings};
  TAlternating<TCymbal> ClosedHat{ClosedHatSettings, 7000.0f, 0.07f, 0x1234567u};
  TAlternating<TCymbal> OpenHat{OpenHatSettings, 6000.0f, 0.42f, 0x89ABCDEu};
  TAlternating<TCymbal> Crash{CrashSettings, 3500.0f, 2.2f, 0x3C6EF37u};
  TEcho Echo{EchoFrames, EchoFeedback, EchoDamping};

  std::array<float, FramesPerRow> Left{};
  std::array<float, FramesPerRow> Right{};
  std::array<float, FramesPerRow> Send{};
  TDcBlocker DcLeft;
  TDcBlocker DcRight;
};

// Writes Value's low Size bytes at Bytes[At], least significant first, and moves At past them.
void PutLittleEndian(std::vector<uint8_t>& Bytes, size_t& At, uint32_t Value, int32_t Size) {
  for (int32_t I = 0; I < Size; ++I) Bytes[At++] = static_cast<uint8_t>(Value >> (8 * I));
}

}  // namespace

int64_t PieceFrames() { return SectionFrames() + TailFrames; }

std::vector<int16_t> RenderFrames(int64_t First, int64_t Count) {
  const int64_t Total = PieceFrames();
  const int64_t End = std::clamp<int64_t>(First + std::max<int64_t>(Count, 0), 0, Total);
  First = std::clamp<int64_t>(First, 0, End);
  std::vector<int16_t> Samples(static_cast<size_t>(2 * (End - First)));
  if (Samples.empty()) return Samples;
  std::vector<int16_t> Row(size_t{2} * FramesPerRow);
  TSequencer Sequencer;
  for (int64_t RowStart = 0; RowStart < End; RowStart += FramesPerRow) {
    Sequencer.RenderRow(Row.data());
    const int64_t From = std::max(First, RowStart);
    const int64_t To = std::min(End, RowStart + FramesPerRow);
    if (From < To)
      std::copy(Row.begin() + 2 * (From - RowStart), Row.begin() + 2 * (To - RowStart),
                Samples.begin() + 2 * (From - First));
  }
  return Samples;
}

std::vector<int16_t> RenderPiece() { return RenderFrames(0, PieceFrames()); }

std::vector<TSectionTime> Structure() {
  std::vector<TSectionTime> Form;
  int64_t Frame = 0;
  for (const TSection& Section : PieceSections()) {
    const int64_t Frames = int64_t{Section.Rows} * FramesPerRow;
    if (!Form.empty() && Form.back().Name == Section.Name)
      Form.back().Frames += Frames;
    else
      Form.push_back({Section.Name, Frame, Frames});
    Frame += Frames;
  }
  return Form;
}

std::vector<uint8_t> WaveFile(std::span<const int16_t> Interleaved) {
  constexpr uint32_t Channels = 2;
  constexpr uint32_t BytesPerSample = 2;
  constexpr size_t HeaderBytes = 44;
  const auto DataBytes = static_cast<uint32_t>(Interleaved.size() * BytesPerSample);
  std::vector<uint8_t> Bytes(HeaderBytes + DataBytes);
  size_t At = 0;
  const auto Tag = [&](std::string_view Name) {
    for (const char Letter : Name) Bytes[At++] = static_cast<uint8_t>(Letter);
  };
  Tag("RIFF");
  PutLittleEndian(Bytes, At, 36 + DataBytes, 4);
  Tag("WAVE");
  Tag("fmt ");
  PutLittleEndian(Bytes, At, 16, 4);
  PutLittleEndian(Bytes, At, 1, 2);  // PCM
  PutLittleEndian(Bytes, At, Channels, 2);
  PutLittleEndian(Bytes, At, SampleRate, 4);
  PutLittleEndian(Bytes, At, SampleRate * Channels * BytesPerSample, 4);
  PutLittleEndian(Bytes, At, Channels * BytesPerSample, 2);
  PutLittleEndian(Bytes, At, 8 * BytesPerSample, 2);
  Tag("data");
  PutLittleEndian(Bytes, At, DataBytes, 4);
  for (const int16_t Sample : Interleaved) PutLittleEndian(Bytes, At, static_cast<uint16_t>(Sample), 2);
  return Bytes;
}

}  // namespace Tune
