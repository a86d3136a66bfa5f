// SPDX-License-Identifier: MIT
#include "tools/tune/tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// Checks the rendered tune as sound and as data. Most tests share one render of the whole piece
// and measure windows of it: peak, loudness, offset, stereo width and the final decay. Others
// render short ranges, walk the list of sections or compare the bytes of a small wave file.
// Positions and lengths count frames, and a frame is two samples, left then right, so indexes into
// the samples are doubled.
constexpr int64_t Second = Tune::SampleRate;
constexpr int32_t HalfDecibelUnderFullScale = 30934;  // 32767 * 10^(-0.5 / 20), rounded up

// The whole piece renders in well under a second; each test process renders it once.
const std::vector<int16_t>& WholePiece() {
  // The vector lives until the process ends, so the spans cut from it stay valid in every test.
  static const std::vector<int16_t> Samples = Tune::RenderPiece();
  return Samples;
}

// Frames [First, First + Count) of interleaved stereo.
std::span<const int16_t> Frames(const std::vector<int16_t>& Samples, int64_t First, int64_t Count) {
  // The span only points into Samples, which must outlive it, and the range must lie inside the
  // vector.
  return std::span<const int16_t>(Samples).subspan(static_cast<size_t>(2 * First), static_cast<size_t>(2 * Count));
}

int32_t Peak(std::span<const int16_t> Samples) {
  int32_t Peak = 0;
  // Widened first because the magnitude of -32768 is 32768, one more than a 16-bit sample can
  // hold.
  for (const int16_t Sample : Samples) Peak = std::max(Peak, std::abs(int32_t{Sample}));
  return Peak;
}

double Rms(std::span<const int16_t> Samples) {
  double Sum = 0;
  for (const int16_t Sample : Samples) Sum += static_cast<double>(Sample) * Sample;
  // An empty span would divide by zero; the callers pass windows that hold samples.
  return std::sqrt(Sum / static_cast<double>(Samples.size()));
}

double ChannelMean(std::span<const int16_t> Samples, size_t Channel) {
  double Sum = 0;
  // Starts at the channel's own sample and skips the other one, so the divisor is half the sample
  // count.
  for (size_t I = Channel; I < Samples.size(); I += 2) Sum += Samples[I];
  return Sum / (static_cast<double>(Samples.size()) / 2);
}

TEST(TuneRender, GivesTheSameSamplesEveryTimeAndRangesMatchTheWhole) {
  const std::vector<int16_t> First = Tune::RenderFrames(0, 4 * Second);
  const std::vector<int16_t> Again = Tune::RenderFrames(0, 4 * Second);
  ASSERT_EQ(First.size(), size_t{2} * 4 * Second);
  EXPECT_EQ(First, Again);
  EXPECT_GT(Peak(First), 1000) << "the intro is silent";

  // A range starting mid-row and mid-piece is exactly that stretch of the whole render.
  const int64_t Start = 47 * Second + 123;
  const std::vector<int16_t> Middle = Tune::RenderFrames(Start, 3 * Second);
  const auto Expected = Frames(WholePiece(), Start, 3 * Second);
  // With both ends given, equal also fails when the lengths differ.
  EXPECT_TRUE(std::equal(Middle.begin(), Middle.end(), Expected.begin(), Expected.end()));
}

TEST(TuneRender, ClipsRangesToThePiece) {
  const int64_t Total = Tune::PieceFrames();
  struct TCase {
    int64_t First, Count, Frames;
  };
  // A start before the piece costs frames instead of shifting the range: -10 with 20 frames keeps
  // frames 0 to 9. A negative count gives nothing.
  const TCase Cases[] = {
      {-10, 20, 10}, {Total - 100, 1000, 100}, {Total, 5, 0}, {Total + 5, 10, 0}, {0, 0, 0}, {100, -5, 0},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(Tune::RenderFrames(C.First, C.Count).size(), static_cast<size_t>(2 * C.Frames))
        << C.First << " + " << C.Count;
  EXPECT_EQ(WholePiece().size(), static_cast<size_t>(2 * Total));
}

TEST(TunePiece, LastsTwoMinutesInAFormThatEndsBeforeTheFile) {
  const int64_t Total = Tune::PieceFrames();
  EXPECT_GE(Total, 100 * Second);
  EXPECT_LE(Total, 150 * Second);

  const std::vector<Tune::TSectionTime> Form = Tune::Structure();
  ASSERT_GE(Form.size(), 5u);
  EXPECT_EQ(Form.front().Name, "Intro");
  EXPECT_EQ(Form.back().Name, "Outro");
  // Holds the frame where the next section must start. After the loop it is the end of the form,
  // which the ring-out check uses.
  int64_t Expected = 0;
  for (const Tune::TSectionTime& Section : Form) {
    EXPECT_EQ(Section.FirstFrame, Expected) << Section.Name << " leaves a gap or overlaps";
    EXPECT_GT(Section.Frames, 0) << Section.Name;
    Expected = Section.FirstFrame + Section.Frames;
  }
  // The last chord needs time to ring out inside the file.
  EXPECT_GE(Total - Expected, 2 * Second);
}

TEST(TuneLevels, PeakStaysUnderHalfADecibelBelowFullScaleYetTheMixIsNotTimid) {
  const int32_t Level = Peak(WholePiece());
  EXPECT_LT(Level, HalfDecibelUnderFullScale);
  EXPECT_GT(Level, 16384) << "the master gain leaves more than 6 dB unused";
  EXPECT_GT(Rms(WholePiece()), 32768 * 0.1) << "quieter than -20 dBFS on average";
}

TEST(TuneLevels, HasNoDcOffsetAndIsReallyStereo) {
  const auto& Samples = WholePiece();
  // The limit is about 66 sample steps for a window and about 16 for the whole piece, where slow
  // swings have more time to cancel out.
  const int64_t Total = Tune::PieceFrames();
  // Over the whole piece and over every ten seconds of it.
  for (int64_t First = 0; First < Total; First += 10 * Second) {
    // The last window is cut to the frames that remain.
    const auto Window = Frames(Samples, First, std::min(10 * Second, Total - First));
    for (size_t Channel = 0; Channel < 2; ++Channel)
      EXPECT_LT(std::abs(ChannelMean(Window, Channel)), 32768 * 0.002) << "channel " << Channel << " at " << First;
  }
  for (size_t Channel = 0; Channel < 2; ++Channel)
    EXPECT_LT(std::abs(ChannelMean(Samples, Channel)), 32768 * 0.0005) << "channel " << Channel;

  // Identical channels would give a difference of 0, so a mono mix fails whatever its loudness.
  double Difference = 0;
  double Sum = 0;
  for (size_t I = 0; I < Samples.size(); I += 2) {
    Difference += std::abs(Samples[I] - Samples[I + 1]);
    Sum += std::abs(Samples[I] + Samples[I + 1]);
  }
  EXPECT_GT(Difference, 0.1 * Sum) << "left and right are nearly the same";
}

TEST(TuneEnding, TheLastChordDecaysToSilenceInsteadOfBeingCut) {
  const auto& Samples = WholePiece();
  const int64_t Total = Tune::PieceFrames();
  const int64_t Half = Second / 2;
  // Half-second windows over the last four seconds, oldest first: the chord is still clearly
  // sounding at the start, never grows again, and the final window is silent.
  std::vector<double> Levels;
  // Eight windows: the first ends 3.5 seconds before the end and so starts 4 seconds before it.
  for (int64_t End = Total - 7 * Half; End <= Total; End += Half)
    Levels.push_back(Rms(Frames(Samples, End - Half, Half)));
  EXPECT_GT(Levels.front(), 32768 * 0.01) << "nothing left to decay: the music stopped early";
  // The slack of half a sample step keeps tiny rises in near silence from failing.
  for (size_t I = 1; I < Levels.size(); ++I) EXPECT_LE(Levels[I], Levels[I - 1] + 0.5) << "window " << I;
  EXPECT_LE(Peak(Frames(Samples, Total - Half, Half)), 8) << "the last half second is not silent";
}

TEST(WaveFile, WritesACanonicalHeaderAndLittleEndianFrames) {
  // Two stereo frames, 8 data bytes. The values show sign and byte order: 0x1234 must be stored as
  // 34 12.
  const int16_t Samples[] = {1, -2, 0x1234, -32768};
  const std::vector<uint8_t> Bytes = Tune::WaveFile(Samples);
  const std::vector<uint8_t> Expected = {
      'R',  'I',  'F',  'F',  44,   0,    0,    0,    'W', 'A', 'V', 'E',  // 36 + 8 data bytes
      'f',  'm',  't',  ' ',  16,   0,    0,    0,    1,   0,   2,   0,    // PCM, stereo
      0x44, 0xAC, 0,    0,    0x10, 0xB1, 0x02, 0,    4,   0,   16,  0,    // 44100 Hz, 176400 B/s
      'd',  'a',  't',  'a',  8,    0,    0,    0,                         //
      0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80,                      // L R L R
  };
  EXPECT_EQ(Bytes, Expected);
}

}  // namespace
