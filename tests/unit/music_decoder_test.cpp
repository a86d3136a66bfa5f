// SPDX-License-Identifier: MIT
#include "music/mp3_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/music_fixtures.h"
#include "tests/support/music_folder_test.h"

namespace {

namespace fs = std::filesystem;
using MusicFiles = TMusicFolderTest;

#define REQUIRE_TOOLS(Made) \
  if (!(Made)) GTEST_SKIP() << "sox and lame are needed to make the fixtures"

}  // namespace

TEST_F(MusicFiles, TheScannedLengthIsWhatDecodingDelivers) {
  struct TCase {
    const char* Name;
    const char* Format;  // sox
    const char* Lame;
  };
  const TCase Cases[] = {
      {"cbr.mp3", "-r 44100 -c 2", "-b 128"},        // with the encoder's info frame (gapless)
      {"vbr.mp3", "-r 44100 -c 2", "-V 2"},          // variable bit rate, frame count in the info frame
      {"bare.mp3", "-r 44100 -c 2", "-t -b 128"},    // no info frame: every frame counts
      {"bare-vbr.mp3", "-r 44100 -c 2", "-t -V 4"},  // neither an info frame nor a constant frame size
      {"48k.mp3", "-r 48000 -c 2", "-b 160"},        // resampled to 44.1 kHz
      {"22k-mono.mp3", "-r 22050 -c 1", "-b 48"},    // MPEG-2, one channel doubled
      {"8k-mono.mp3", "-r 8000 -c 1", "-b 16"},      // MPEG-2.5
  };
  for (const TCase& C : Cases) {
    REQUIRE_TOOLS(MakeMp3(Path(C.Name), C.Format, 3, C.Lame));
  }
  // The first file behind a 2 MB ID3 tag whose picture looks like MPEG frames, and cut in the
  // middle of a frame (frames of this one are 417 or 418 bytes).
  const std::string Cbr = Read("cbr.mp3");
  Write("tagged.mp3", Id3TagWithPicture(2 << 20) + Cbr);
  Write("cut.mp3", Cbr.substr(0, Cbr.size() / 2 + 200));

  for (const char* Name : {"cbr.mp3", "vbr.mp3", "bare.mp3", "bare-vbr.mp3", "48k.mp3", "22k-mono.mp3", "8k-mono.mp3",
                           "tagged.mp3", "cut.mp3"}) {
    TMp3Decoder Decoder;
    std::string Error;
    ASSERT_TRUE(Decoder.Open(Path(Name), Error)) << Name << ": " << Error;
    const std::vector<int16_t> Samples = DecodeAll(Decoder);
    EXPECT_EQ(Decoder.LengthFrames(), static_cast<int64_t>(Samples.size()) / MusicChannels) << Name;
    int32_t LengthMs = 0;
    ASSERT_TRUE(MusicLengthMs(Path(Name), LengthMs, Error)) << Name << ": " << Error;
    EXPECT_EQ(LengthMs, SampleFramesToMs(Decoder.LengthFrames(), MusicRate)) << Name;
    // Whole files last the three seconds they were made of (the 8 kHz encoder pads a little).
    if (std::string(Name) != "cut.mp3") {
      EXPECT_NEAR(LengthMs, 3000, 200) << Name;
    }
  }
  // With the gapless information the length is exact to the sample.
  TMp3Decoder Decoder;
  std::string Error;
  ASSERT_TRUE(Decoder.Open(Path("cbr.mp3"), Error)) << Error;
  EXPECT_EQ(Decoder.LengthFrames(), 3 * MusicRate);
}

TEST_F(MusicFiles, FilesWithoutMusicAreRefusedWithTheDecodersReason) {
  Write("empty.mp3", "");
  Write("text.mp3", "this is not music\n");
  // Sized: the header holds zero bytes, which a plain literal would end at.
  std::string Wave("RIFF\x24\x10\x00\x00WAVEfmt ", 16);
  Wave.append(4096, '\0');
  Write("wave.mp3", Wave);
  std::string Noise(100000, '\0');
  std::mt19937 Random(20070305);
  for (char& Byte : Noise) Byte = static_cast<char>(Random());
  Write("noise.mp3", Noise);
  fs::create_directories(Path("folder.mp3"));
  struct TCase {
    const char* Name;
    const char* Reason;
  };
  const TCase Cases[] = {{"empty.mp3", "no MPEG audio"},
                         {"text.mp3", "no MPEG audio"},
                         {"wave.mp3", "no MPEG audio"},
                         {"noise.mp3", "no MPEG audio"},
                         {"missing.mp3", "File access error (No such file or directory)"},
                         {"folder.mp3", "File access error (Is a directory)"}};
  for (const TCase& C : Cases) {
    TMp3Decoder Decoder;
    std::string Error;
    EXPECT_FALSE(Decoder.Open(Path(C.Name), Error)) << C.Name;
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << C.Name << ": " << Error;
    int16_t Sample[2];
    EXPECT_EQ(Decoder.Read(Sample, 1), 0) << C.Name;
    int32_t Length = -1;
    EXPECT_FALSE(MusicLengthMs(Path(C.Name), Length, Error)) << C.Name;
    EXPECT_EQ(Length, -1);
  }
}

TEST_F(MusicFiles, GarbageInTheMiddleIsSkippedAndBothHalvesPlay) {
  REQUIRE_TOOLS(MakeMp3(Path("clean.mp3"), "-r 44100 -c 2", 4, "-t -b 128"));
  const std::string Clean = Read("clean.mp3");
  const size_t Half = Clean.size() / 2;
  // 100 KB of zeros, then of text: no false frame hides in them, so what plays is the clean file.
  for (const char Filler : {'\0', 'x'}) {
    Write("damaged.mp3", Clean.substr(0, Half) + std::string(100000, Filler) + Clean.substr(Half));
    TMp3Decoder Cleanly, Damaged;
    std::string Error;
    ASSERT_TRUE(Cleanly.Open(Path("clean.mp3"), Error)) << Error;
    ASSERT_TRUE(Damaged.Open(Path("damaged.mp3"), Error)) << Error;
    const std::vector<int16_t> Expected = DecodeAll(Cleanly), Heard = DecodeAll(Damaged);
    EXPECT_EQ(Damaged.LengthFrames(), static_cast<int64_t>(Heard.size()) / MusicChannels) << int(Filler);
    // The frame cut by the garbage is lost, and the bit reservoir of the frames after it.
    EXPECT_GT(Heard.size(), Expected.size() * 9 / 10) << int(Filler);
    EXPECT_TRUE(std::equal(Heard.begin(), Heard.begin() + MusicRate, Expected.begin())) << int(Filler);
  }
}

TEST_F(MusicFiles, SeekingToTheStartPlaysTheSameSamplesAgain) {
  REQUIRE_TOOLS(MakeMp3(Path("tune.mp3"), "-r 44100 -c 2", 2, "-b 128"));
  TMp3Decoder Decoder;
  std::string Error;
  ASSERT_TRUE(Decoder.Open(Path("tune.mp3"), Error)) << Error;
  const std::vector<int16_t> First = DecodeAll(Decoder);
  EXPECT_EQ(Decoder.Read(nullptr, 0), 0);
  ASSERT_TRUE(Decoder.Seek(0));
  EXPECT_EQ(DecodeAll(Decoder), First);
  // Into the middle: what follows is the same as the first pass had there.
  ASSERT_TRUE(Decoder.Seek(MusicRate));
  std::vector<int16_t> Second(size_t{1000} * MusicChannels);
  ASSERT_EQ(Decoder.Read(Second.data(), 1000), 1000);
  EXPECT_TRUE(std::equal(Second.begin(), Second.end(), First.begin() + ptrdiff_t{MusicRate} * MusicChannels));
}
