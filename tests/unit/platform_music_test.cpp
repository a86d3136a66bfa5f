// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_timeline.h"
#include "platform/heard_frames.h"
#include "platform/sample_ring.h"
#include "platform/sdl_media_player.h"
#include "tests/support/music_fixtures.h"
#include "tests/support/music_folder_test.h"

namespace {

class PlayerFiles : public TMusicFolderTest {
 protected:
  void TearDown() override {
    TMusicFolderTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
  }
};

// Plays Player from the start until Position reaches Length (at most Seconds), checking on the
// way that the position never goes back; true when it reached the length.
bool PlayToTheEnd(TMediaPlayer& Player, int Seconds) {
  Player.Play();
  int32_t Last = 0;
  const auto Give = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (Player.Position() != Player.Length() && std::chrono::steady_clock::now() < Give) {
    const int32_t Now = Player.Position();
    EXPECT_GE(Now, Last);
    Last = Now;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return Player.Position() == Player.Length();
}

}  // namespace

namespace {

constexpr int64_t Nanoseconds = 1'000'000'000;

// A device that starts playing at Start and asks for the next 4096 frames whenever it holds Queue
// frames still to play (the first ones while it fills up, before Start), Uneven(i) ticks late at
// request i; its clock runs at Speed times ours.
std::vector<std::pair<int64_t, int64_t>> Requests(int64_t Start, int64_t Queue, int Count, double Speed,
                                                  int64_t (*Uneven)(int)) {
  std::vector<std::pair<int64_t, int64_t>> Made;
  for (int I = 0; I < Count; ++I) {
    const int64_t Handed = int64_t{4096} * I;
    const double Played = static_cast<double>(Handed - Queue) / 44100 / Speed;
    Made.emplace_back(Start + static_cast<int64_t>(Played * Nanoseconds) + Uneven(I), Handed);
  }
  return Made;
}

}  // namespace

// Where the listener is, as the device's requests tell: its start exact where requests come when
// the queue holds what the timeline was told; within a millisecond of it where a sound server's
// pieces make requests come up to 12 ms late or early; and a device whose clock runs 200 parts in a
// million fast is followed to within a millisecond after a minute.
TEST(HeardPosition, FollowsTheDevicesRequests) {
  constexpr int64_t Start = 1000 * Nanoseconds, Queue = 2458;
  TDeviceTimeline Even(Queue, Nanoseconds, 44100);
  for (const auto& [At, Handed] : Requests(Start, Queue, 40, 1.0, [](int) { return int64_t{0}; }))
    Even.Request(At, Handed);
  EXPECT_NEAR(static_cast<double>(Even.FirstHeard() - Start), 0, 25'000);  // rounding of the frames' times
  EXPECT_NEAR(static_cast<double>(Even.HeardAt(Start + Nanoseconds)), 44100, 2);
  EXPECT_LT(Even.HeardAt(Start - Nanoseconds / 2), 0);

  TDeviceTimeline Uneven(Queue, Nanoseconds, 44100);
  for (const auto& [At, Handed] :
       Requests(Start, Queue, 40, 1.0, [](int I) { return int64_t{I * 7 % 13 - 6} * 2'000'000; }))
    Uneven.Request(At, Handed);
  EXPECT_NEAR(static_cast<double>(Uneven.FirstHeard() - Start), 0, 1'000'000);

  TDeviceTimeline Fast(Queue, Nanoseconds, 44100);
  const auto Made = Requests(Start, Queue, 700, 1.0002, [](int) { return int64_t{0}; });
  for (const auto& [At, Handed] : Made) Fast.Request(At, Handed);
  const auto& [LastAt, LastHanded] = Made.back();
  const double Truth = static_cast<double>(LastHanded - Queue);
  EXPECT_NEAR(static_cast<double>(Fast.HeardAt(LastAt)), Truth, 44.1);
}

TEST(HeardPosition, CounterTicksBecomeFramesWithoutOverflowOnLongRuns) {
  EXPECT_EQ(TicksToFrames(500'000'000, 1'000'000'000, 44100), 22050);
  // A week of a nanosecond counter: the plain product would overflow 64 bits.
  const int64_t Week = 7LL * 86400 * 1'000'000'000;
  EXPECT_EQ(TicksToFrames(Week + 250'000'000, 1'000'000'000, 44100), 7LL * 86400 * 44100 + 11025);
}

TEST(HeardPosition, TheEndIsTheScansUntilDecodingHasFoundItAndNeverComesEarly) {
  struct Case {
    TMusicEnd End;
    int64_t Heard;
    int32_t Position, Length;
  } const Cases[] = {
      {{132300, 132300}, 66150, 1500, 3000},      // decoding found the scan's end
      {{132300, 132300}, 132300, 3000, 3000},     // the whole music heard: the demo ends
      {{132300, 132300}, 200000, 3000, 3000},     // never past the end
      {{132300, -1}, 132300, 2999, 3000},         // decoding has not reached the end: not yet
      {{132300, 176400}, 132300, 3000, 4000},     // more was decoded than scanned (garbage found as frames)
      {{132300, 88200}, 132300, 2000, 2000},      // less was: the end is what is heard
      {{132300, 132300}, -5, 0, 3000},            // silence for music not decoded in time is no music
      {{int64_t{1} << 50, -1}, 0, 0, INT32_MAX},  // a length beyond a 32-bit count of milliseconds
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(PositionMsFor(C.Heard, C.End), C.Position) << C.End.ScannedFrames << " " << C.End.DecodedFrames;
    EXPECT_EQ(LengthMsFor(C.End), C.Length) << C.End.ScannedFrames << " " << C.End.DecodedFrames;
  }
}

TEST(SampleRing, HandsOverFramesInOrderAcrossItsWrap) {
  TSampleRing Ring(5);
  std::vector<int16_t> In(size_t{2} * 12), Out(size_t{2} * 12, -1);
  std::iota(In.begin(), In.end(), int16_t{1});
  EXPECT_EQ(Ring.Write(In.data(), 3), 3);
  EXPECT_EQ(Ring.Read(Out.data(), 2), 2);
  EXPECT_EQ(Ring.Write(In.data() + 6, 9), 4);  // only four fit: one of the five still waits to be read
  EXPECT_EQ(Ring.Free(), 0);
  EXPECT_EQ(Ring.Read(Out.data() + 4, 10), 5);
  EXPECT_EQ(Ring.Available(), 0);
  EXPECT_EQ(Ring.Read(Out.data(), 1), 0);
  // Frames 1..3, then 4..7 (the write that wrapped), each a left and a right sample.
  const std::vector<int16_t> Expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_TRUE(std::equal(Expected.begin(), Expected.end(), Out.begin())) << "out of order or torn";
  Ring.Clear();
  EXPECT_EQ(Ring.Free(), 5);
}

TEST(SampleRing, AWriterAndAReaderOnTwoThreadsLoseNothing) {
  TSampleRing Ring(1000);
  constexpr int64_t Frames = 300000;
  std::thread Writer([&Ring] {
    std::vector<int16_t> Block(size_t{2} * 97);
    for (int64_t Next = 0; Next < Frames;) {
      const int64_t Count = std::min<int64_t>(97, Frames - Next);
      for (int64_t I = 0; I < Count; ++I) Block[2 * I] = Block[2 * I + 1] = static_cast<int16_t>((Next + I) & 0x7FFF);
      Next += Ring.Write(Block.data(), Count);
    }
  });
  int64_t Received = 0;
  bool InOrder = true;
  std::vector<int16_t> Block(size_t{2} * 61);
  while (Received < Frames) {
    const int64_t Got = Ring.Read(Block.data(), 61);
    for (int64_t I = 0; I < Got; ++I)
      InOrder =
          InOrder && Block[2 * I] == static_cast<int16_t>((Received + I) & 0x7FFF) && Block[2 * I + 1] == Block[2 * I];
    Received += Got;
  }
  Writer.join();
  EXPECT_TRUE(InOrder);
}

TEST_F(PlayerFiles, PositionReachesTheLengthExactly) {
  if (!MakeMp3(Path("short.mp3"), "-r 44100 -c 2", 0.6, "-b 128")) GTEST_SKIP() << "sox and lame are needed";
  int32_t Expected = 0;
  std::string Error;
  ASSERT_TRUE(MusicLengthMs(Path("short.mp3"), Expected, Error)) << Error;

  for (const char* Driver : {"dummy", "none"}) {
    // "none" names no audio driver at all: the player runs silent on the performance counter.
    setenv("SDL_AUDIODRIVER", Driver, 1);
    TMediaPlayer Player;
    EXPECT_THROW(Player.Length(), TMediaPlayerError);
    testing::internal::CaptureStderr();
    Player.Open(Path("short.mp3"));
    const std::string Said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player.Silent(), std::string(Driver) == "none") << Driver;
    EXPECT_EQ(Said.find("no audio output") != std::string::npos, Player.Silent()) << Said;
    EXPECT_EQ(Player.Length(), Expected);
    EXPECT_EQ(Player.Position(), 0);
    EXPECT_TRUE(PlayToTheEnd(Player, 10)) << Driver;
    // At the end it stays there; Play starts again from the beginning.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Player.Position(), Player.Length()) << Driver;
    Player.Play();
    EXPECT_LT(Player.Position(), Player.Length() / 2) << Driver;
    EXPECT_TRUE(PlayToTheEnd(Player, 10)) << Driver << ", played again";
    Player.Close();
    EXPECT_THROW(Player.Length(), TMediaPlayerError);
  }
}

TEST_F(PlayerFiles, AStalledCallerCannotEmptyTheDevice) {
  if (!MakeMp3(Path("long.mp3"), "-r 44100 -c 2", 4, "-b 128")) GTEST_SKIP() << "sox and lame are needed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TMediaPlayer Player;
  Player.Open(Path("long.mp3"));
  Player.Play();
  // The main thread of the program busy for longer than the two seconds decoded ahead: decoding
  // goes on without it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const int32_t After = Player.Position();
  EXPECT_GT(After, 2000);
  EXPECT_EQ(Player.GapFrames(), 0);
  EXPECT_TRUE(PlayToTheEnd(Player, 10));
  EXPECT_EQ(Player.GapFrames(), 0);
}

TEST_F(PlayerFiles, ADamagedFileEndsWhenItsSoundDoes) {
  if (!MakeMp3(Path("clean.mp3"), "-r 44100 -c 2", 1.2, "-t -b 128")) GTEST_SKIP() << "sox and lame are needed";
  const std::string Clean = Read("clean.mp3");
  // Random bytes hold things that look like frames: the scan and decoding count them differently.
  std::string Garbage(30000, '\0');
  std::mt19937 Random(7);
  for (char& Byte : Garbage) Byte = static_cast<char>(Random());
  Write("damaged.mp3", Clean.substr(0, Clean.size() / 2) + Garbage + Clean.substr(Clean.size() / 2));
  TMp3Decoder Decoder;
  std::string Error;
  ASSERT_TRUE(Decoder.Open(Path("damaged.mp3"), Error)) << Error;
  const int64_t Decoded = static_cast<int64_t>(DecodeAll(Decoder).size()) / MusicChannels;

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TMediaPlayer Player;
  Player.Open(Path("damaged.mp3"));
  EXPECT_TRUE(PlayToTheEnd(Player, 10));
  EXPECT_EQ(Player.Length(), SampleFramesToMs(Decoded, MusicRate));
}

TEST_F(PlayerFiles, OpenNamesTheFileAndTheReason) {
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
