#include "music/mp3_decoder.h"
#include "platform/heard_frames.h"
#include "platform/sdl_media_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A fresh folder with MP3 fixtures made by sox and lame (skipped where those are missing).
class MusicFiles : public testing::Test {
 protected:
  void SetUp() override {
    Folder_ = fs::temp_directory_path() / ("velkor-music-" + std::to_string(::getpid()));
    fs::create_directories(Folder_);
  }
  void TearDown() override { fs::remove_all(Folder_); }

  std::string Path(const std::string& Name) const { return (Folder_ / Name).string(); }

  void Write(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(Path(Name), std::ios::binary) << Bytes;
  }

  // SoxArguments describe the signal after the output file name.
  std::string Tune(const std::string& Name, const std::string& Format, const std::string& SoxArguments) {
    if (std::system("command -v sox >/dev/null && command -v lame >/dev/null") != 0) return "";
    const std::string Wav = Path(Name + ".wav"), Mp3 = Path(Name);
    const std::string Command =
        "sox -n " + Format + " '" + Wav + "' " + SoxArguments + " && lame --quiet -b 128 '" + Wav + "' '" + Mp3 + "'";
    return std::system(Command.c_str()) == 0 ? Mp3 : "";
  }

  fs::path Folder_;
};

#define REQUIRE_FIXTURE(File) \
  if ((File).empty()) GTEST_SKIP() << "sox and lame are needed to make the fixture"

}  // namespace

TEST_F(MusicFiles, FilesWithoutMusicFailWithTheDecodersReason) {
  Write("empty.mp3", "");
  Write("text.mp3", "this is not music\n");
  // Sized: the header holds zero bytes, which a plain literal would end at.
  std::string Wave("RIFF\x24\x10\x00\x00WAVEfmt ", 16);
  Wave.append(4096, '\0');
  Write("wave.mp3", Wave);
  struct TCase {
    const char* Name;
    const char* Reason;
  };
  const TCase Cases[] = {{"empty.mp3", "no MPEG audio"},
                         {"text.mp3", "no MPEG audio"},
                         {"wave.mp3", "no MPEG audio"},
                         {"missing.mp3", "File access error"}};
  for (const auto& C : Cases) {
    TDecodedMusic Music;
    std::string Error;
    EXPECT_FALSE(DecodeMusicFile(Path(C.Name), Music, Error)) << C.Name;
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << C.Name << ": " << Error;
    int32_t Length = -1;
    Error.clear();
    EXPECT_FALSE(MusicLengthMs(Path(C.Name), Length, Error)) << C.Name;
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << C.Name << ": " << Error;
    EXPECT_EQ(Length, -1);
  }
}

TEST_F(MusicFiles, TheLengthIsTheExactNumberOfDecodedSamples) {
  const std::string Three =
      Tune("three.mp3", "-r 44100 -c 2 -b 16", "synth 1 sine 440 : synth 1 sine 660 : synth 1 sine 880 gain -9");
  REQUIRE_FIXTURE(Three);
  TDecodedMusic Music;
  std::string Error;
  ASSERT_TRUE(DecodeMusicFile(Three, Music, Error)) << Error;
  EXPECT_EQ(Music.Frames(), 132300);
  int32_t Length = 0;
  ASSERT_TRUE(MusicLengthMs(Three, Length, Error)) << Error;
  EXPECT_EQ(Length, 3000);

  // Other rates and mono come out as 44.1 kHz stereo; the length still counts what is played.
  const std::string Mono = Tune("mono.mp3", "-r 48000 -c 1 -b 16", "synth 1.5 sine 440 gain -6");
  REQUIRE_FIXTURE(Mono);
  ASSERT_TRUE(DecodeMusicFile(Mono, Music, Error)) << Error;
  ASSERT_TRUE(MusicLengthMs(Mono, Length, Error)) << Error;
  EXPECT_EQ(Length, SampleFramesToMs(Music.Frames(), MusicRate));
  EXPECT_NEAR(Length, 1500, 30);

  // A truncated file plays what is there.
  const auto Size = fs::file_size(Three);
  fs::copy_file(Three, Path("cut.mp3"));
  fs::resize_file(Path("cut.mp3"), Size / 2);
  ASSERT_TRUE(MusicLengthMs(Path("cut.mp3"), Length, Error)) << Error;
  EXPECT_GT(Length, 1200);
  EXPECT_LT(Length, 1800);
}

TEST(HeardPosition, LagsTheDeviceByABufferAndHoldsWhenTheDeviceStalls) {
  constexpr int64_t B = 4096;
  struct Case {
    int64_t TakenBefore, Since, Heard;
  } const Cases[] = {
      {0, 5000, 0},               // the first request: nothing was handed over before it
      {B, 10, 10},                // a device filling up at the start asks again at once
      {3 * B, 0, 2 * B},          // a request: one buffer is still to be played
      {3 * B, 100, 2 * B + 100},  // the clock moves it on
      {3 * B, B, 3 * B},          // up to where the next request is due
      {3 * B, 5 * B, 3 * B},      // a device that stalls: the position waits for it
  };
  for (const Case& C : Cases)
    EXPECT_EQ(EstimatedHeardFrames(C.TakenBefore, B, C.Since), C.Heard) << C.TakenBefore << " " << C.Since;
}

TEST(HeardPosition, CounterTicksBecomeFramesWithoutOverflowOnLongRuns) {
  EXPECT_EQ(TicksToFrames(500'000'000, 1'000'000'000, 44100), 22050);
  // A week of a nanosecond counter: the plain product would overflow 64 bits.
  const int64_t Week = 7LL * 86400 * 1'000'000'000;
  EXPECT_EQ(TicksToFrames(Week + 250'000'000, 1'000'000'000, 44100), 7LL * 86400 * 44100 + 11025);
}

TEST_F(MusicFiles, PlayerPositionReachesTheLengthExactly) {
  const std::string Short = Tune("short.mp3", "-r 44100 -c 2 -b 16", "synth 0.5 sine 440 gain -6");
  REQUIRE_FIXTURE(Short);
  int32_t Expected = 0;
  std::string Error;
  ASSERT_TRUE(MusicLengthMs(Short, Expected, Error)) << Error;

  for (const char* Driver : {"dummy", "none"}) {
    // "none" names no audio driver at all: the player runs silent on the performance counter.
    setenv("SDL_AUDIODRIVER", Driver, 1);
    TMediaPlayer Player;
    EXPECT_THROW(Player.Length(), TMediaPlayerError);
    testing::internal::CaptureStderr();
    Player.Open(Short);
    const std::string Said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player.Silent(), std::string(Driver) == "none") << Driver;
    EXPECT_EQ(Said.find("no audio output") != std::string::npos, Player.Silent()) << Said;
    EXPECT_EQ(Player.Length(), Expected);
    EXPECT_EQ(Player.Position(), 0);
    Player.Play();
    int32_t Last = 0;
    const auto Give = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Player.Position() != Player.Length() && std::chrono::steady_clock::now() < Give) {
      const int32_t Now = Player.Position();
      EXPECT_GE(Now, Last) << Driver;
      Last = Now;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Player.Position(), Player.Length()) << Driver;
    // At the end it stays there; Play starts again from the beginning.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Player.Position(), Player.Length()) << Driver;
    Player.Play();
    EXPECT_LT(Player.Position(), Player.Length() / 2) << Driver;
    Player.Close();
    EXPECT_THROW(Player.Length(), TMediaPlayerError);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST_F(MusicFiles, OpenNamesTheFileAndTheReason) {
  Write("tune1_g.mp3", "");
  TMediaPlayer Player;
  try {
    Player.Open(Path("tune1_g.mp3"));
    FAIL() << "an empty file opened";
  } catch (const TMediaPlayerError& Failure) {
    const std::string Message = Failure.what();
    EXPECT_NE(Message.find("tune1_g.mp3"), std::string::npos) << Message;
    EXPECT_NE(Message.find("no MPEG audio"), std::string::npos) << Message;
  }
}
