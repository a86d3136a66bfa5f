// SPDX-License-Identifier: MIT
// velkor-e2e-tool: the byte work of the end-to-end scripts, so that no second language hides in them
// and the frame hash they compare is the project's own. Each subcommand prints its result on stdout
// and exits 0; on a failed check it prints the reason on stderr and exits 1; bad usage exits 2.
//
//   hash FILE                    64-bit FNV-1a of the file, as velkor-capture --hash prints it
//   box-button RGB WIDTH INDEX   "X Y": a point on button INDEX (0-based, left to right) in a raw
//                                RGB screenshot of a message box WIDTH pixels wide
//   random-bytes SEED COUNT      COUNT bytes that are the same for SEED on every machine
//   id3-tag                      a 1 MB ID3v2.3 tag whose picture looks like MPEG frame headers
//   decode MP3                   the samples the player's decoder gives (s16le stereo 44.1 kHz)
//   compare-audio REFERENCE RECORDING MAX_MISSED_MS [MAX_PAUSED_MS]
//                                checks that a recording (s16le stereo 44.1 kHz) is REFERENCE
//                                sample for sample, silent before and after it, and misses at most
//                                MAX_MISSED_MS at the start; with MAX_PAUSED_MS it may stop, silent,
//                                and go on where it stopped, for that long in all; prints
//                                "COMPARED_MS MISSED_MS PAUSES PAUSED_MS"
//   lit RGB WIDTH X Y W H        the number of pixels that are not black in that rectangle of a raw
//                                RGB picture WIDTH pixels wide
//   text-ink RGB WIDTH X Y W H   "LEFT TOP RIGHT BOTTOM" (exclusive): where the light grey text of a
//                                message box lies in that rectangle of a raw RGB screenshot (grey
//                                pixels from 0x90 up, short of white, which only the icon's mark is)
//   cadence RGB TIMES FROM TO SETTLE [TOP HEIGHT]
//                                how a recording of every refresh shows the demo: RGB holds its
//                                pictures (raw RGB, one after another: whole 800 x 600 frames, or
//                                rows TOP..TOP + HEIGHT of them), TIMES each one's
//                                time in seconds (a line each); each picture is found among frames
//                                FROM..TO, the countdown's corner left out, and the frames shown are
//                                counted against a perfect presenter on the same refresh times (the
//                                frame due at each, at the best of 200 phases); prints "REFRESHES
//                                SECONDS UNMATCHED REPEATS SKIPS PERFECT_REPEATS PERFECT_SKIPS
//                                EXTRA_PER_SECOND FIRST_FRAME LAST_FRAME" (pictures before the first
//                                matched one, and for SETTLE seconds after it, are not counted)
//   frames-of RGB FROM TO [TOP HEIGHT]
//                                the frame FROM..TO each raw RGB picture of RGB shows (one after
//                                another, as for cadence), its countdown left out: a number a line,
//                                0 for none
//   clicks                       reads sound (s16le stereo 44.1 kHz) from stdin as it comes, and prints
//                                for each click (a sample past half of full scale after at least
//                                0.3 s below it) the wall clock's time it was heard, in nanoseconds
//                                (CLOCK_REALTIME, as bash's EPOCHREALTIME): its piece's arrival less
//                                the samples after it there
//   facts                        "FRAMES_PER_SECOND MUSIC_RATE BUFFER_MS": the demo's frame rate,
//                                the music's sample rate and the player's device buffer in whole
//                                milliseconds (rounded up), for the scripts to count with
//   psnr A B FRAME_BYTES         the peak signal-to-noise ratio of picture A against B (two raw
//                                streams of equal length), "AVERAGE_DB LOWEST_FRAME_DB"
//   correlate A B MAX_LAG        how alike two sounds (s16le stereo) are: the highest normalised
//                                correlation of their samples at any lag up to MAX_LAG sample
//                                frames, "CORRELATION LAG"
//   unscale RGB WIDTH X Y N OUT  the view-sized picture drawn at (X, Y) of a raw RGB picture WIDTH
//                                pixels wide with every pixel an N x N block: checks that each
//                                block is one colour and writes the picture to OUT (raw RGB)
//   sharp RGB WIDTH X Y W H FROM TO TOLERANCE
//                                the frame FROM..TO that the W x H picture at (X, Y) of a raw RGB
//                                screenshot WIDTH pixels wide shows, scaled by the sharp rule (the
//                                frame scaled up by a whole number with nearest pixels, then bilinear
//                                down), off by at most TOLERANCE in any channel, black around it;
//                                prints "FRAME WORST". The countdown's corner is left out (it follows
//                                the real player's clock)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame_cycle.h"
#include "frame/frame_export.h"
#include "frame/frame_timing.h"
#include "frame/memory_surface.h"
#include "music/mp3_decoder.h"
#include "platform/sdl_media_player.h"
#include "raster/view_size.h"
#include "tests/support/music_fixtures.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

using TBytes = std::vector<uint8_t>;

bool ReadFile(const std::string& Name, TBytes& Bytes) {
  std::ifstream File(Name, std::ios::binary);
  if (!File) return false;
  Bytes.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
  return !File.bad();
}

bool ParseNumber(const char* Text, int64_t& Value) {
  char* End = nullptr;
  Value = std::strtoll(Text, &End, 10);
  return End != Text && *End == '\0' && Value >= 0;
}

int Failed(const std::string& Reason) {
  std::fprintf(stderr, "%s\n", Reason.c_str());
  return ExitFailed;
}

int Hash(const std::string& Name) {
  TBytes Bytes;
  if (!ReadFile(Name, Bytes)) return Failed("cannot read " + Name);
  std::printf("%016" PRIx64 "\n", Fnv1a(Bytes));
  return 0;
}

// The button row is the lowest row of the box that crosses more than INDEX stretches of at least 21
// pixels unlike the box's background (its top left pixel); a stretch nearly as wide as the box is a
// frame line, not a button. The point is the stretch's middle, a few pixels above that lowest row.
int BoxButton(const std::string& Name, int64_t Width, int64_t Index) {
  TBytes Bytes;
  if (!ReadFile(Name, Bytes)) return Failed("cannot read " + Name);
  if (Width <= 0 || Bytes.size() < 3 || Bytes.size() % (3 * static_cast<size_t>(Width)) != 0)
    return Failed(Name + " is not a raw RGB picture " + std::to_string(Width) + " pixels wide");
  const int64_t Height = static_cast<int64_t>(Bytes.size()) / 3 / Width;
  const auto Background = [&](int64_t X, int64_t Y) {
    const size_t At = static_cast<size_t>((Y * Width + X) * 3);
    return std::equal(Bytes.begin(), Bytes.begin() + 3, Bytes.begin() + static_cast<std::ptrdiff_t>(At));
  };
  struct TStretch {
    int64_t First, Last;
  };
  std::vector<TStretch> Stretches;
  for (int64_t Y = Height - 1; Y >= 0; --Y) {
    Stretches.clear();
    int64_t Start = -1;
    for (int64_t X = 0; X <= Width; ++X) {
      const bool Other = X < Width && !Background(X, Y);
      if (Other && Start < 0) Start = X;
      if (!Other && Start >= 0) {
        if (X - Start > 20) Stretches.push_back({Start, X - 1});
        Start = -1;
      }
    }
    if (static_cast<int64_t>(Stretches.size()) > Index && Stretches[0].Last - Stretches[0].First < Width - 10) {
      const TStretch& Button = Stretches[static_cast<size_t>(Index)];
      std::printf("%" PRId64 " %" PRId64 "\n", (Button.First + Button.Last) / 2, std::max<int64_t>(Y - 5, 0));
      return 0;
    }
  }
  return Failed("no row of " + std::to_string(Index + 1) + " buttons in " + Name);
}

// mt19937's sequence is fixed by the C++ standard, unlike the distributions built on it.
int RandomBytes(int64_t Seed, int64_t Count) {
  std::mt19937 Generator(static_cast<std::mt19937::result_type>(Seed));
  TBytes Bytes(static_cast<size_t>(Count));
  for (uint8_t& Byte : Bytes) Byte = static_cast<uint8_t>(Generator());
  return std::fwrite(Bytes.data(), 1, Bytes.size(), stdout) == Bytes.size() ? 0 : Failed("cannot write");
}

// One APIC frame of 250000 copies of an MPEG-1 layer III frame header, then 4096 bytes of padding:
// a decoder that looks for sync words inside the tag instead of skipping it finds plenty.
int Id3Tag() {
  const std::string Tag = Id3TagWithPicture(1000000);
  return std::fwrite(Tag.data(), 1, Tag.size(), stdout) == Tag.size() ? 0 : Failed("cannot write");
}

// Where a recording (Heard) and the reference (Played) stand, in frames, after a walk from a frame
// where they agree; Pauses are runs of silence in the recording that the reference does not have.
struct TWalk {
  int64_t Heard = 0, Played = 0, Pauses = 0, PausedFrames = 0;
  bool Differs = false;
};

// Steps by Step (1 or -1) while the two agree, over pauses when Pausing, until one runs out of
// frames (the recording at Floor going back) or they differ.
TWalk Walk(std::span<const uint32_t> Recorded, std::span<const uint32_t> Decoded, TWalk At, int64_t Step, int64_t Floor,
           bool Pausing) {
  const auto RecordedEnd = static_cast<int64_t>(Recorded.size()), DecodedEnd = static_cast<int64_t>(Decoded.size());
  const auto Inside = [&](int64_t Heard, int64_t Played) {
    return Heard >= Floor && Heard < RecordedEnd && Played >= 0 && Played < DecodedEnd;
  };
  while (Inside(At.Heard, At.Played)) {
    if (Recorded[static_cast<size_t>(At.Heard)] == Decoded[static_cast<size_t>(At.Played)]) {
      At.Heard += Step;
      At.Played += Step;
      continue;
    }
    if (!Pausing || Recorded[static_cast<size_t>(At.Heard)] != 0) {
      At.Differs = true;
      break;
    }
    int64_t Silence = 0;
    while (Inside(At.Heard + Step * Silence, At.Played) &&
           Recorded[static_cast<size_t>(At.Heard + Step * Silence)] == 0)
      ++Silence;
    // Silence up to the end of the recording is where it stopped, not a pause.
    if (!Inside(At.Heard + Step * Silence, At.Played)) break;
    At.Heard += Step * Silence;
    At.PausedFrames += Silence;
    ++At.Pauses;
  }
  return At;
}

// Finds where a block of the recording (0.1 s after its first sound, or a later one if that is not
// in the reference) lies in the reference, in exactly one place, and walks from there to both ends.
// The recording may miss the reference's first MaxMissedMs; with MaxPausedMs it may pause, silent,
// and go on where it stopped, for that long in all.
int CompareAudio(const std::string& ReferenceName, const std::string& RecordingName, int64_t MaxMissedMs,
                 int64_t MaxPausedMs) {
  TBytes ReferenceBytes, RecordingBytes;
  if (!ReadFile(ReferenceName, ReferenceBytes)) return Failed("cannot read " + ReferenceName);
  if (!ReadFile(RecordingName, RecordingBytes)) return Failed("cannot read " + RecordingName);
  // A frame is both 16-bit samples as one number: silent is 0.
  const auto Frames = [](const TBytes& Bytes) {
    std::vector<uint32_t> Result(Bytes.size() / sizeof(uint32_t));
    std::memcpy(Result.data(), Bytes.data(), Result.size() * sizeof(uint32_t));
    return Result;
  };
  const std::vector<uint32_t> Recorded = Frames(RecordingBytes), Decoded = Frames(ReferenceBytes);
  const auto Ms = [](int64_t Count) { return static_cast<double>(Count) * 1000 / MusicRate; };

  const auto FirstSound = std::find_if(Recorded.begin(), Recorded.end(), [](uint32_t Frame) { return Frame != 0; });
  if (FirstSound == Recorded.end()) return Failed("the recording is silent");
  const auto First = static_cast<int64_t>(FirstSound - Recorded.begin());
  constexpr int64_t Size = 4096;
  int64_t Probe = First + MusicRate / 10, Hit = -1;
  while (Hit < 0 && Probe + Size <= static_cast<int64_t>(Recorded.size())) {
    const auto Block = std::span(Recorded).subspan(static_cast<size_t>(Probe), Size);
    const auto At = std::search(Decoded.begin(), Decoded.end(), Block.begin(), Block.end());
    if (At == Decoded.end()) {
      Probe += Size;
      continue;
    }
    if (std::search(At + 1, Decoded.end(), Block.begin(), Block.end()) != Decoded.end())
      return Failed("a block of the recording is found twice in the decoded file");
    Hit = At - Decoded.begin();
  }
  if (Hit < 0) return Failed("no block of the recording is in the decoded file");

  const bool Pausing = MaxPausedMs > 0;
  const TWalk Back = Walk(Recorded, Decoded, {.Heard = Probe - 1, .Played = Hit - 1}, -1, First, Pausing);
  const TWalk Ahead = Walk(Recorded, Decoded, {.Heard = Probe, .Played = Hit}, 1, 0, Pausing);
  char Text[160];
  if (Back.Differs || Ahead.Differs) {
    std::snprintf(Text, sizeof Text, "the recording differs from the decoded file %.1f ms into it",
                  Ms(Back.Differs ? Back.Played : Ahead.Played));
    return Failed(Text);
  }
  const int64_t Missed = Back.Played + 1, Pauses = Back.Pauses + Ahead.Pauses;
  const int64_t Paused = Back.PausedFrames + Ahead.PausedFrames;
  if (Back.Heard >= First) return Failed("sound before the music");
  if (Ms(Missed) > static_cast<double>(MaxMissedMs)) {
    std::snprintf(Text, sizeof Text, "the recording misses the first %.1f ms", Ms(Missed));
    return Failed(Text);
  }
  if (Ahead.Played < static_cast<int64_t>(Decoded.size())) {
    std::snprintf(Text, sizeof Text, "only %.1f ms of %.1f were recorded", Ms(Ahead.Played - Missed),
                  Ms(static_cast<int64_t>(Decoded.size())));
    return Failed(Text);
  }
  if (!std::all_of(Recorded.begin() + Ahead.Heard, Recorded.end(), [](uint32_t Frame) { return Frame == 0; }))
    return Failed("sound after the music");
  if (Ms(Paused) > static_cast<double>(MaxPausedMs)) {
    std::snprintf(Text, sizeof Text, "the music paused %" PRId64 " times, %.1f ms in all", Pauses, Ms(Paused));
    return Failed(Text);
  }
  std::printf("%.1f %.1f %" PRId64 " %.1f\n", Ms(Ahead.Played - Missed), Ms(Missed), Pauses, Ms(Paused));
  return 0;
}

int Decode(const std::string& Name) {
  TMp3Decoder Decoder;
  std::string Error;
  if (!Decoder.Open(Name, Error)) return Failed(Error);
  std::vector<int16_t> Block(size_t{4096} * MusicChannels);
  for (int64_t Got; (Got = Decoder.Read(Block.data(), 4096)) > 0;) {
    const size_t Samples = static_cast<size_t>(Got) * MusicChannels;
    if (std::fwrite(Block.data(), sizeof(int16_t), Samples, stdout) != Samples) return Failed("cannot write");
  }
  return 0;
}

// A raw RGB picture: its bytes and size, checked against the width given.
struct TPicture {
  TBytes Bytes;
  int64_t Width = 0, Height = 0;
  const uint8_t* At(int64_t X, int64_t Y) const { return Bytes.data() + (Y * Width + X) * 3; }
};

bool ReadPicture(const std::string& Name, int64_t Width, TPicture& Picture, std::string& Error) {
  if (!ReadFile(Name, Picture.Bytes)) {
    Error = "cannot read " + Name;
    return false;
  }
  if (Width <= 0 || Picture.Bytes.empty() || Picture.Bytes.size() % (3 * static_cast<size_t>(Width)) != 0) {
    Error = Name + " is not a raw RGB picture " + std::to_string(Width) + " pixels wide";
    return false;
  }
  Picture.Width = Width;
  Picture.Height = static_cast<int64_t>(Picture.Bytes.size()) / 3 / Width;
  return true;
}

bool Inside(const TPicture& Picture, int64_t X, int64_t Y, int64_t Width, int64_t Height) {
  return X + Width <= Picture.Width && Y + Height <= Picture.Height;
}

int Lit(const std::string& Name, int64_t Width, int64_t X, int64_t Y, int64_t W, int64_t H) {
  TPicture Picture;
  std::string Error;
  if (!ReadPicture(Name, Width, Picture, Error)) return Failed(Error);
  if (!Inside(Picture, X, Y, W, H)) return Failed("the rectangle is not inside " + Name);
  int64_t Count = 0;
  for (int64_t Row = Y; Row < Y + H; ++Row)
    for (int64_t Column = X; Column < X + W; ++Column) {
      const uint8_t* Pixel = Picture.At(Column, Row);
      if (Pixel[0] != 0 || Pixel[1] != 0 || Pixel[2] != 0) ++Count;
    }
  std::printf("%" PRId64 "\n", Count);
  return 0;
}

int TextInk(const std::string& Name, int64_t Width, int64_t X, int64_t Y, int64_t W, int64_t H) {
  TPicture Picture;
  std::string Error;
  if (!ReadPicture(Name, Width, Picture, Error)) return Failed(Error);
  if (!Inside(Picture, X, Y, W, H)) return Failed("the rectangle is not inside " + Name);
  int64_t Left = X + W, Top = Y + H, Right = X, Bottom = Y;
  for (int64_t Row = Y; Row < Y + H; ++Row)
    for (int64_t Column = X; Column < X + W; ++Column) {
      const uint8_t* Pixel = Picture.At(Column, Row);
      const auto [Low, High] = std::minmax({Pixel[0], Pixel[1], Pixel[2]});
      if (High - Low > 8 || Low < 0x90 || Low >= 0xF8) continue;
      Left = std::min(Left, Column);
      Top = std::min(Top, Row);
      Right = std::max(Right, Column + 1);
      Bottom = std::max(Bottom, Row + 1);
    }
  if (Right <= Left) return Failed("no text in that rectangle of " + Name);
  std::printf("%" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", Left, Top, Right, Bottom);
  return 0;
}

int Unscale(const std::string& Name, int64_t Width, int64_t X, int64_t Y, int64_t N, const std::string& Out) {
  TPicture Picture;
  std::string Error;
  if (!ReadPicture(Name, Width, Picture, Error)) return Failed(Error);
  if (N < 1 || !Inside(Picture, X, Y, ViewWidth * N, ViewHeight * N))
    return Failed("a view scaled by " + std::to_string(N) + " at that place is not inside " + Name);
  TBytes View;
  for (int64_t Row = 0; Row < ViewHeight; ++Row)
    for (int64_t Column = 0; Column < ViewWidth; ++Column) {
      const uint8_t* Pixel = Picture.At(X + Column * N, Y + Row * N);
      for (int64_t Dy = 0; Dy < N; ++Dy)
        for (int64_t Dx = 0; Dx < N; ++Dx)
          if (!std::equal(Pixel, Pixel + 3, Picture.At(X + Column * N + Dx, Y + Row * N + Dy)))
            return Failed("the block of pixel (" + std::to_string(Column) + ", " + std::to_string(Row) +
                          ") is not one colour");
      View.insert(View.end(), Pixel, Pixel + 3);
    }
  std::ofstream File(Out, std::ios::binary);
  File.write(reinterpret_cast<const char*>(View.data()), static_cast<std::streamsize>(View.size()));
  return File ? 0 : Failed("cannot write " + Out);
}

// Where device pixel P of Size samples the frame (Length pixels) scaled up Prescale times: the frame
// pixels either side and the weight of the second. The definition sampled straight, not the
// program's scaler.
struct TSample {
  int64_t First, Second;
  double Weight;
};

std::vector<TSample> Sampling(int64_t Size, int64_t Length, int64_t Prescale) {
  std::vector<TSample> Samples;
  const int64_t Wide = Length * Prescale;
  for (int64_t P = 0; P < Size; ++P) {
    const double U = (static_cast<double>(P) + 0.5) * static_cast<double>(Wide) / static_cast<double>(Size) - 0.5;
    const auto First = static_cast<int64_t>(std::floor(U));
    const auto Clamp = [&](int64_t I) { return std::clamp<int64_t>(I, 0, Wide - 1); };
    Samples.push_back({Clamp(First) / Prescale, Clamp(First + 1) / Prescale, U - static_cast<double>(First)});
  }
  return Samples;
}

// The countdown: "#0:00.0" from (2, 12) in glyphs 10 x 15, with room to spare; it follows the real
// player, so screenshots and recordings are matched without it.
constexpr int64_t CountdownWidth = 128, CountdownHeight = 40;

// The largest difference between the box of Shot and Frame scaled into it, over every channel;
// stops early once it passes Limit.
double SharpDifference(const TPicture& Shot, int64_t X, int64_t Y, const std::vector<TSample>& Columns,
                       const std::vector<TSample>& Rows, const TSurfaceView& Frame, double Limit) {
  double Worst = 0;
  for (size_t Row = 0; Row < Rows.size() && Worst <= Limit; ++Row) {
    const TSample& V = Rows[Row];
    for (size_t Column = 0; Column < Columns.size(); ++Column) {
      const TSample& H = Columns[Column];
      if (H.Second < CountdownWidth && V.Second < CountdownHeight) continue;
      const uint32_t Corners[4] = {
          Frame.Row(static_cast<int32_t>(V.First))[H.First], Frame.Row(static_cast<int32_t>(V.First))[H.Second],
          Frame.Row(static_cast<int32_t>(V.Second))[H.First], Frame.Row(static_cast<int32_t>(V.Second))[H.Second]};
      const uint8_t* Seen = Shot.At(X + static_cast<int64_t>(Column), Y + static_cast<int64_t>(Row));
      for (int Channel = 0; Channel < 3; ++Channel) {
        const int Shift = 16 - 8 * Channel;
        const auto C = [&](int I) { return static_cast<double>((Corners[I] >> Shift) & 0xFF); };
        const double Top = C(0) * (1 - H.Weight) + C(1) * H.Weight;
        const double Bottom = C(2) * (1 - H.Weight) + C(3) * H.Weight;
        Worst = std::max(Worst, std::abs(Seen[Channel] - (Top * (1 - V.Weight) + Bottom * V.Weight)));
      }
    }
  }
  return Worst;
}

int Sharp(const std::string& Name, int64_t Width, const std::array<int64_t, 4>& Box, int64_t From, int64_t To,
          int64_t Tolerance) {
  TPicture Shot;
  std::string Error;
  if (!ReadPicture(Name, Width, Shot, Error)) return Failed(Error);
  const auto [X, Y, W, H] = Box;
  if (W < ViewWidth || H < ViewHeight || !Inside(Shot, X, Y, W, H) || From < 1 || To < From)
    return Failed("the box or the frames are not possible for " + Name);
  for (int64_t Row = 0; Row < Shot.Height; ++Row)
    for (int64_t Column = 0; Column < Shot.Width; ++Column) {
      const uint8_t* Pixel = Shot.At(Column, Row);
      const bool InBox = Column >= X && Column < X + W && Row >= Y && Row < Y + H;
      if (!InBox && (Pixel[0] | Pixel[1] | Pixel[2]) != 0)
        return Failed("pixel (" + std::to_string(Column) + ", " + std::to_string(Row) + ") outside the picture is lit");
    }
  const bool Whole = W % ViewWidth == 0 && H * ViewWidth == W * ViewHeight;
  const int64_t Prescale =
      Whole ? W / ViewWidth : std::max((W + ViewWidth - 1) / ViewWidth, (H + ViewHeight - 1) / ViewHeight);
  const std::vector<TSample> Columns = Sampling(W, ViewWidth, Prescale), Rows = Sampling(H, ViewHeight, Prescale);
  TMemorySurface BackBuffer(ViewWidth, ViewHeight);
  int64_t Best = 0;
  double BestWorst = 1e9;
  for (int64_t Frame = 1; Frame <= To; ++Frame) {
    RenderFrame(BackBuffer, nullptr);
    if (Frame < From) continue;
    const double Worst = SharpDifference(Shot, X, Y, Columns, Rows, BackBuffer.View(), BestWorst);
    if (Worst < BestWorst) {
      Best = Frame;
      BestWorst = Worst;
    }
  }
  std::printf("%" PRId64 " %.1f\n", Best, BestWorst);
  if (BestWorst > static_cast<double>(Tolerance))
    return Failed("no frame " + std::to_string(From) + ".." + std::to_string(To) +
                  " scaled by the sharp rule is within " + std::to_string(Tolerance) +
                  " of the picture (the nearest, frame " + std::to_string(Best) + ", is off by " +
                  std::to_string(BestWorst) + ")");
  return 0;
}

// Rows Top..Top + Height of a frame (raw RGB, 800 pixels wide, starting at its row Top), the
// countdown's corner left out.
struct TBand {
  int64_t Top = 0, Height = ViewHeight;
  size_t Bytes() const { return static_cast<size_t>(Height) * ViewWidth * 3; }
};

uint64_t HashWithoutCountdown(const uint8_t* Rgb, const TBand& Band) {
  std::vector<uint8_t> Bytes(Rgb, Rgb + Band.Bytes());
  for (int64_t Row = Band.Top; Row < std::min(CountdownHeight, Band.Top + Band.Height); ++Row)
    std::fill_n(Bytes.begin() + (Row - Band.Top) * ViewWidth * 3, CountdownWidth * 3, uint8_t{0});
  return Fnv1a(Bytes);
}

// Repeats (a refresh showing the frame before it showed) and skips (frames never shown between two
// refreshes) of a run of frame numbers.
std::pair<int64_t, int64_t> RepeatsAndSkips(const std::vector<int64_t>& Frames) {
  int64_t Repeats = 0, Skips = 0;
  for (size_t I = 1; I < Frames.size(); ++I) {
    const int64_t Step = Frames[I] - Frames[I - 1];
    if (Step == 0) ++Repeats;
    if (Step > 1) Skips += Step - 1;
  }
  return {Repeats, Skips};
}

// The frame of the demo FROM..TO that each picture of Pictures (the band's rows of a frame, raw
// RGB, one after another) shows, its countdown left out; 0 for a picture that is none of them.
std::vector<int64_t> FramesShown(const TBytes& Pictures, int64_t From, int64_t To, const TBand& Band) {
  const size_t PictureBytes = Band.Bytes();
  std::map<uint64_t, int64_t> FrameOf;
  TMemorySurface BackBuffer(ViewWidth, ViewHeight);
  std::vector<uint8_t> Rgb(static_cast<size_t>(ViewWidth) * ViewHeight * 3);
  for (int64_t Frame = 1; Frame <= To; ++Frame) {
    RenderFrame(BackBuffer, nullptr);
    if (Frame < From) continue;
    for (int32_t Row = 0; Row < ViewHeight; ++Row)
      PixelsToRGB(BackBuffer.Row(Row), ViewWidth, Rgb.data() + static_cast<size_t>(Row) * ViewWidth * 3);
    FrameOf.emplace(HashWithoutCountdown(Rgb.data() + static_cast<size_t>(Band.Top) * ViewWidth * 3, Band), Frame);
  }
  std::vector<int64_t> Frames;
  for (size_t At = 0; At + PictureBytes <= Pictures.size(); At += PictureBytes) {
    const auto Found = FrameOf.find(HashWithoutCountdown(Pictures.data() + At, Band));
    Frames.push_back(Found == FrameOf.end() ? 0 : Found->second);
  }
  return Frames;
}

int FramesOf(const std::string& Name, int64_t From, int64_t To, const TBand& Band) {
  TBytes Pictures;
  if (!ReadFile(Name, Pictures)) return Failed("cannot read " + Name);
  if (Pictures.empty() || Pictures.size() % Band.Bytes() != 0)
    return Failed(Name + " is not raw RGB pictures of " + std::to_string(Band.Height) + " rows of 800 pixels");
  for (const int64_t Frame : FramesShown(Pictures, From, To, Band)) std::printf("%" PRId64 "\n", Frame);
  return 0;
}

int Cadence(const std::string& Name, const std::string& TimesName, int64_t From, int64_t To, double Settle,
            const TBand& Band) {
  TBytes Pictures;
  if (!ReadFile(Name, Pictures)) return Failed("cannot read " + Name);
  const size_t PictureBytes = Band.Bytes();
  std::ifstream TimesFile(TimesName);
  std::vector<double> Times;
  for (double Time = 0; TimesFile >> Time;) Times.push_back(Time);
  if (Pictures.size() % PictureBytes != 0 || Pictures.size() / PictureBytes != Times.size() || Times.size() < 2)
    return Failed(Name + " does not hold one picture for each of the times in " + TimesName);
  const std::vector<int64_t> Frames = FramesShown(Pictures, From, To, Band);
  std::vector<int64_t> Shown;
  std::vector<double> ShownAt;
  int64_t Unmatched = 0;
  double Settled = 0;  // the counting starts then
  for (size_t I = 0; I < Times.size(); ++I) {
    if (Frames[I] == 0) {
      if (!Shown.empty()) ++Unmatched;
      continue;
    }
    if (Shown.empty()) Settled = Times[I] + Settle;
    if (!Shown.empty() && Times[I] < Settled) {
      Shown.back() = Frames[I];
      ShownAt.back() = Times[I];
      continue;
    }
    Shown.push_back(Frames[I]);
    ShownAt.push_back(Times[I]);
  }
  if (Shown.size() < 2) return Failed("fewer than two pictures of " + Name + " are frames of the demo");
  const auto [Repeats, Skips] = RepeatsAndSkips(Shown);
  // The perfect presenter shows at each refresh the frame due then, at some phase of the frames'
  // schedule against the refreshes: the phase that gives it the fewest events is its own.
  int64_t PerfectRepeats = 0, PerfectSkips = 0, PerfectEvents = INT64_MAX;
  for (int Phase = 0; Phase < 200; ++Phase) {
    std::vector<int64_t> Due;
    Due.reserve(ShownAt.size());
    for (const double Time : ShownAt)
      Due.push_back(static_cast<int64_t>(std::floor(Time * FramesPerSecond + Phase / 200.0)));
    const auto [R, S] = RepeatsAndSkips(Due);
    if (R + S >= PerfectEvents) continue;
    PerfectRepeats = R;
    PerfectSkips = S;
    PerfectEvents = R + S;
  }
  const double Seconds = ShownAt.back() - ShownAt.front();
  std::printf("%zu %.2f %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %.3f %" PRId64 " %" PRId64 "\n",
              Shown.size(), Seconds, Unmatched, Repeats, Skips, PerfectRepeats, PerfectSkips,
              static_cast<double>(Repeats + Skips - PerfectEvents) / Seconds, Shown.front(), Shown.back());
  return 0;
}

int Clicks() {
  constexpr int Threshold = 16384;
  const int64_t Quiet = int64_t{MusicRate} * 3 / 10;
  int64_t Frames = 0, LastLoud = -Quiet;
  uint8_t Piece[4096];
  for (;;) {
    const ssize_t Read = read(0, Piece, sizeof Piece);
    if (Read <= 0) return 0;
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    const int64_t Arrived = static_cast<int64_t>(Now.tv_sec) * 1'000'000'000 + Now.tv_nsec;
    const int64_t Count = Read / 4;  // a piece may end inside a frame: reads of 4096 do not here
    for (int64_t I = 0; I < Count; ++I) {
      const auto Sample = static_cast<int16_t>(static_cast<uint16_t>(Piece[I * 4] | Piece[I * 4 + 1] << 8));
      if (std::abs(Sample) < Threshold) continue;
      if (Frames + I - LastLoud >= Quiet) {
        std::printf("%" PRId64 "\n", Arrived - (Count - I) * 1'000'000'000 / MusicRate);
        std::fflush(stdout);
      }
      LastLoud = Frames + I;
    }
    Frames += Count;
  }
}

double Psnr(double SquaredError, double Count) {
  return SquaredError == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * Count / SquaredError);
}

int PsnrOf(const std::string& A, const std::string& B, int64_t FrameBytes) {
  TBytes First, Second;
  if (!ReadFile(A, First) || !ReadFile(B, Second)) return Failed("cannot read " + A + " or " + B);
  if (First.size() != Second.size() || FrameBytes <= 0 || First.empty() ||
      First.size() % static_cast<size_t>(FrameBytes) != 0)
    return Failed(A + " and " + B + " are not the same number of whole frames");
  double Total = 0, Lowest = 99;
  for (size_t Start = 0; Start < First.size(); Start += static_cast<size_t>(FrameBytes)) {
    double Frame = 0;
    for (size_t At = Start; At < Start + static_cast<size_t>(FrameBytes); ++At) {
      const double Difference = double(First[At]) - double(Second[At]);
      Frame += Difference * Difference;
    }
    Total += Frame;
    Lowest = std::min(Lowest, Psnr(Frame, static_cast<double>(FrameBytes)));
  }
  std::printf("%.2f %.2f\n", Psnr(Total, static_cast<double>(First.size())), Lowest);
  return 0;
}

// Left and right summed, so that one number per sample frame is compared.
std::vector<double> Mono(const TBytes& Bytes) {
  std::vector<double> Samples(Bytes.size() / 4);
  for (size_t Index = 0; Index < Samples.size(); ++Index) {
    const auto Sample = [&](size_t At) { return double(int16_t(uint16_t(Bytes[At] | Bytes[At + 1] << 8))); };
    Samples[Index] = Sample(Index * 4) + Sample(Index * 4 + 2);
  }
  return Samples;
}

int Correlate(const std::string& A, const std::string& B, int64_t MaxLag) {
  TBytes First, Second;
  if (!ReadFile(A, First) || !ReadFile(B, Second)) return Failed("cannot read " + A + " or " + B);
  const std::vector<double> X = Mono(First), Y = Mono(Second);
  double Best = -2;
  int64_t BestLag = 0;
  for (int64_t Lag = -MaxLag; Lag <= MaxLag; ++Lag) {
    double Sum = 0, XX = 0, YY = 0;
    for (int64_t Index = std::max<int64_t>(0, -Lag); Index < static_cast<int64_t>(X.size()); ++Index) {
      const int64_t Other = Index + Lag;
      if (Other >= static_cast<int64_t>(Y.size())) break;
      const double U = X[static_cast<size_t>(Index)], V = Y[static_cast<size_t>(Other)];
      Sum += U * V;
      XX += U * U;
      YY += V * V;
    }
    const double Correlation = XX > 0 && YY > 0 ? Sum / std::sqrt(XX * YY) : 0;
    if (Correlation > Best) {
      Best = Correlation;
      BestLag = Lag;
    }
  }
  std::printf("%.5f %" PRId64 "\n", Best, BestLag);
  return 0;
}

int Usage() {
  std::fputs(
      "usage: velkor-e2e-tool hash FILE | clicks | box-button RGB WIDTH INDEX | random-bytes SEED COUNT | id3-tag |\n"
      "       decode MP3 | compare-audio REFERENCE RECORDING MAX_MISSED_MS [MAX_PAUSED_MS] |\n"
      "       psnr A B FRAME_BYTES | correlate A B MAX_LAG | frames-of RGB FROM TO [TOP HEIGHT] |\n"
      "       cadence RGB TIMES FROM TO SETTLE [TOP HEIGHT] |\n"
      "       lit RGB WIDTH X Y W H | text-ink RGB WIDTH X Y W H | unscale RGB WIDTH X Y N OUT | facts |\n"
      "       sharp RGB WIDTH X Y W H FROM TO TOLERANCE\n",
      stderr);
  return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Arguments(argv + 1, argv + argc);
  const auto Is = [&](std::string_view Command, size_t Count) {
    return Arguments.size() == Count + 1 && Arguments[0] == Command;
  };
  int64_t A = 0, B = 0;
  if (Is("hash", 1)) return Hash(Arguments[1]);
  if (Is("box-button", 3) && ParseNumber(argv[3], A) && ParseNumber(argv[4], B)) return BoxButton(Arguments[1], A, B);
  if (Is("random-bytes", 2) && ParseNumber(argv[2], A) && ParseNumber(argv[3], B)) return RandomBytes(A, B);
  if (Is("id3-tag", 0)) return Id3Tag();
  if (Is("clicks", 0)) return Clicks();
  if (Is("facts", 0)) {
    const int BufferMs = (TMediaPlayer::BufferFrames * 1000 + MusicRate - 1) / MusicRate;
    return std::printf("%d %d %d\n", FramesPerSecond, MusicRate, BufferMs) > 0 ? 0 : 1;
  }
  if (Is("decode", 1)) return Decode(Arguments[1]);
  if (Is("compare-audio", 3) && ParseNumber(argv[4], A)) return CompareAudio(Arguments[1], Arguments[2], A, 0);
  if (Is("compare-audio", 4) && ParseNumber(argv[4], A) && ParseNumber(argv[5], B))
    return CompareAudio(Arguments[1], Arguments[2], A, B);
  if (Is("psnr", 3) && ParseNumber(argv[4], A)) return PsnrOf(Arguments[1], Arguments[2], A);
  if (Is("correlate", 3) && ParseNumber(argv[4], A)) return Correlate(Arguments[1], Arguments[2], A);
  int64_t C = 0, D = 0, E = 0;
  if (Is("lit", 6) && ParseNumber(argv[3], A) && ParseNumber(argv[4], B) && ParseNumber(argv[5], C) &&
      ParseNumber(argv[6], D) && ParseNumber(argv[7], E))
    return Lit(Arguments[1], A, B, C, D, E);
  TBand Band;
  const auto Banded = [&](size_t At) {
    return Arguments.size() == At + 2 ? ParseNumber(argv[At + 1], Band.Top) && ParseNumber(argv[At + 2], Band.Height) &&
                                            Band.Top >= 0 && Band.Height > 0 && Band.Top + Band.Height <= ViewHeight
                                      : Arguments.size() == At;
  };
  if (Arguments.size() >= 4 && Arguments[0] == "frames-of" && ParseNumber(argv[3], A) && ParseNumber(argv[4], B) &&
      Banded(4))
    return FramesOf(Arguments[1], A, B, Band);
  if (Arguments.size() >= 6 && Arguments[0] == "cadence" && ParseNumber(argv[4], A) && ParseNumber(argv[5], B) &&
      Banded(6))
    return Cadence(Arguments[1], Arguments[2], A, B, std::atof(argv[6]), Band);
  if (Is("text-ink", 6) && ParseNumber(argv[3], A) && ParseNumber(argv[4], B) && ParseNumber(argv[5], C) &&
      ParseNumber(argv[6], D) && ParseNumber(argv[7], E))
    return TextInk(Arguments[1], A, B, C, D, E);
  if (Is("unscale", 6) && ParseNumber(argv[3], A) && ParseNumber(argv[4], B) && ParseNumber(argv[5], C) &&
      ParseNumber(argv[6], D))
    return Unscale(Arguments[1], A, B, C, D, Arguments[6]);
  int64_t F = 0, G = 0, T = 0;
  if (Is("sharp", 9) && ParseNumber(argv[3], A) && ParseNumber(argv[4], B) && ParseNumber(argv[5], C) &&
      ParseNumber(argv[6], D) && ParseNumber(argv[7], E) && ParseNumber(argv[8], F) && ParseNumber(argv[9], G) &&
      ParseNumber(argv[10], T))
    return Sharp(Arguments[1], A, {B, C, D, E}, F, G, T);
  return Usage();
}
