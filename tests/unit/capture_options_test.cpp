// SPDX-License-Identifier: MIT
#include "tools/capture/capture_options.h"

#include <gtest/gtest.h>

#include "tools/capture/capture_player.h"

namespace {

// Options and Error belong to the caller and are passed on as they are, so the tests hand over a
// new TCaptureOptions for each command line. The words are views, here of string literals, which
// outlive the call.
bool Parse(const std::vector<std::string_view>& Arguments, TCaptureOptions& Options, std::string& Error) {
  return ParseCaptureOptions(Arguments, Options, Error);
}

}  // namespace

TEST(CaptureOptions, RejectsBadCommandLinesWithAReason) {
  // Reason is any part of the message that identifies the fault. Some rows give only the kind,
  // such as "bad scale"; others also the option and the word as typed, where quoting it correctly
  // is the point.
  const struct {
    std::vector<std::string_view> Arguments;
    const char* Reason;
  } Cases[] = {
      {{"--from", "5", "--to", "4", "--hash"}, "bad range"},
      {{"--from", "0", "--to", "4"}, "bad frame number"},
      {{"--from", "x", "--to", "4"}, "bad frame number"},
      {{"--from", "3", "--to", "4x"}, "bad frame number"},
      {{"--to", "99999999999"}, "bad frame number"},
      {{"--to"}, "missing value for --to"},
      {{"--to", "3", "--png"}, "missing value for --png"},
      {{"--to", "3", "--length-ms", "-1"}, "bad length"},
      {{"--to", "3", "--hash", "--png", "out"}, "choose one output"},
      {{"--from", "3"}, "--to is required"},
      {{"--to", "3", "--frobnicate"}, "unknown option"},
      {{"--to", "3", "--png", "out", "--scale", "5"}, "bad scale"},
      {{"--to", "3", "--png", "out", "--scale", "0"}, "bad scale"},
      {{"--to", "3", "--png", "out", "--fit", "480p"}, "bad size for --fit"},
      {{"--to", "3", "--png", "out", "--fit", "640x480"}, "bad size for --fit"},
      {{"--to", "3", "--png", "out", "--scale", "2", "--fit", "1080p"}, "use one"},
      {{"--to", "3", "--hash", "--scale", "2"}, "apply to --png and --video"},
      // The same faults with the value after "=", and what only that form can get wrong.
      {{"--from=0", "--to=4"}, "bad frame number for --from: '0'"},
      {{"--from=5", "--to=4", "--hash"}, "bad range"},
      {{"--to=3", "--length-ms=-1"}, "bad length"},
      {{"--to=3", "--png=out", "--scale=5"}, "bad scale"},
      {{"--to=3", "--png=out", "--fit=640x480"}, "bad size for --fit"},
      {{"--to="}, "bad frame number for --to: ''"},
      {{"--to=3", "--png="}, "empty path for --png"},
      {{"--to=3", "--hash=yes"}, "--hash takes no value: '--hash=yes'"},
      {{"--to=3", "--frobnicate=1"}, "unknown option '--frobnicate=1'"},
      // Words that are no options, short options, and starts of several long options.
      {{"--to", "3", "out.png"}, "unknown option 'out.png'"},
      {{"--to", "3", "--", "--hash"}, "unknown option '--hash'"},
      {{"--to", "3", "-x"}, "unknown option '-x'"},
      {{"--to", "3", "--f", "2"}, "ambiguous option '--f' (--fit, --force, --from)"},
      // Formats, sound and jobs.
      {{"--to", "3", "--hash", "--codec", "ffv1"}, "--codec and --chroma apply to --video"},
      {{"--to", "3", "--video", "a.mkv", "--lossless", "--codec", "h264"}, "--lossless is --codec ffv1"},
      {{"--to", "3", "--video", "a.mkv", "--chroma", "422"}, "bad chroma for --chroma: '422'"},
      {{"--to", "3", "--wav", "a.wav"}, "--wav needs --music"},
      {{"--music", "t.mp3", "--wav", "a.wav", "--hash"}, "--wav goes alone or beside --png"},
      {{"--to", "3", "--hash", "--jobs", "0"}, "bad count for --jobs: '0'"},
      {{"--to", "3", "--hash", "--jobs", "257"}, "bad count for --jobs"},
      {{"--to", "3", "--video", "a.mp4", "--jobs", "2"}, "--jobs applies to --png and --hash"},
  };
  for (const auto& C : Cases) {
    TCaptureOptions Options;
    std::string Error;
    EXPECT_FALSE(Parse(C.Arguments, Options, Error)) << C.Reason;
    // Searched for anywhere in the message, so the text around the reason may change without
    // touching the table.
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << Error;
  }
}

TEST(CaptureOptions, ReadsARangeAndAnOutput) {
  TCaptureOptions Options;
  std::string Error;
  // The checks below dereference values that are there only after a successful parse, so a refusal
  // has to end the test here.
  ASSERT_TRUE(Parse({"--from", "10", "--to", "20", "--png", "out", "--length-ms", "150000"}, Options, Error)) << Error;
  EXPECT_EQ(Options.From, 10);
  EXPECT_EQ(*Options.To, 20);
  EXPECT_EQ(*Options.PngDirectory, "out");
  EXPECT_EQ(*Options.LengthMs, 150000);

  // A new object for each line: --fit and --scale exclude each other, and a value left from one
  // parse would blur what the next one set.
  TCaptureOptions Scaled;
  ASSERT_TRUE(Parse({"--to", "2", "--video", "a.mp4", "--fit", "1440p"}, Scaled, Error)) << Error;
  // The name gives only the height; the width follows from 16:9, as 1440 * 16 / 9 = 2560.
  EXPECT_EQ(*Scaled.Fit, std::make_pair(2560, 1440));
  TCaptureOptions Scaled4;
  ASSERT_TRUE(Parse({"--to", "2", "--png", "out", "--scale", "4"}, Scaled4, Error)) << Error;
  EXPECT_EQ(*Scaled4.Scale, 4);
}

TEST(CaptureOptions, TakesAValueAsTheNextWordOrAfterAnEqualsSignAndUniqueStarts) {
  // Both lines of a pair must give equal options. "--video=a=b.mp4" is split at its first equals
  // sign, so the name keeps the second. "--t" is enough for --to because no other long option
  // starts that way. In "--png --hash" the second word is the folder's name, and no hash is asked
  // for.
  const struct {
    std::vector<std::string_view> Spaced, Other;
  } Cases[] = {
      {{"--from", "10", "--to", "20", "--png", "out", "--length-ms", "150000"},
       {"--from=10", "--to=20", "--png=out", "--length-ms=150000"}},
      {{"--to", "2", "--video", "a=b.mp4", "--fit", "1440p", "--lossless", "--force", "--keep-partial"},
       {"--to=2", "--video=a=b.mp4", "--fit=1440p", "--lossless", "--force", "--keep-partial"}},
      {{"--to", "2", "--png", "out", "--scale", "4"}, {"--t", "2", "--pn=out", "--sc", "4"}},
      {{"--to", "2", "--music", "tune.mp3", "--hash"}, {"--to=2", "--mus", "tune.mp3", "--has"}},
      // A value that looks like an option is still the value.
      {{"--to", "3", "--png", "--hash"}, {"--to=3", "--png=--hash"}},
      {{"--help"}, {"-h"}},
  };
  for (const auto& C : Cases) {
    TCaptureOptions Spaced, Other;
    std::string Error;
    ASSERT_TRUE(Parse(C.Spaced, Spaced, Error)) << Error;
    ASSERT_TRUE(Parse(C.Other, Other, Error)) << Error;
    // Whole option sets are compared, so a choice that one spelling sets and the other leaves
    // alone shows up as well.
    EXPECT_EQ(Spaced, Other) << C.Other.front();
  }
}

// getopt_long keeps its place in variables of the whole process, so one parse can disturb the next
// unless that place is reset.
TEST(CaptureOptions, ParsesEachCommandLineAfreshInOneProcess) {
  // A refusal in the middle of a vector must not leave getopt_long's position behind for the next.
  TCaptureOptions Refused, First, Again;
  std::string Error;
  // Refused at "-x" while "--hash" is still unread, which leaves the scan partway through the
  // words.
  EXPECT_FALSE(Parse({"--to", "3", "-x", "--hash"}, Refused, Error));
  ASSERT_TRUE(Parse({"--to", "7", "--hash"}, First, Error)) << Error;
  // The same words again, this time after a parse that ran to its end: both kinds of ending must
  // leave a clean start.
  ASSERT_TRUE(Parse({"--to", "7", "--hash"}, Again, Error)) << Error;
  EXPECT_EQ(First, Again);
  EXPECT_EQ(*First.To, 7);
  // --hash is the last word, so finding it set shows that the scan went through the whole line.
  EXPECT_TRUE(First.Hash);
}

// A frame's position is (frame - 1) * 1000 / 60 in whole milliseconds, cut down, and never more
// than the length. Frame 2 is at 16, from 16.67, and frame 61 at 1000. Frame 100000 would be far
// past the end and stays at 150000.
TEST(CapturePlayer, PositionFollowsTheFrameAndStopsAtTheLength) {
  EXPECT_EQ(CapturePositionMs(1, 150000), 0);
  EXPECT_EQ(CapturePositionMs(2, 150000), 16);
  EXPECT_EQ(CapturePositionMs(61, 150000), 1000);
  EXPECT_EQ(CapturePositionMs(100000, 150000), 150000);
  // 3 s of music: frame 181 is the first whose position (3000 ms) reaches the length.
  EXPECT_EQ(LastFrameForLength(3000), 181);
  // 179 * 1000 / 60 is 2983.3, still short of 3000, so frame 180 is not yet the last.
  EXPECT_EQ(CapturePositionMs(180, 3000), 2983);
  EXPECT_EQ(CapturePositionMs(181, 3000), 3000);
  // Even 1 ms of music takes two frames: the first is at 0, and the second, at 16, is held at the
  // length.
  EXPECT_EQ(LastFrameForLength(1), 2);
  // The player reports the position of the frame it was last given, so on the last frame its
  // position equals its length.
  TCapturePlayer Player(3000);
  Player.SetFrame(181);
  EXPECT_EQ(Player.Position(), Player.Length());
}

TEST(CaptureOptions, NamesTheVideoCodecLosslessOrNot) {
  // Without --codec the choice is h264, or ffv1 with --lossless. Naming ffv1 beside --lossless
  // repeats the same choice and is accepted, while another codec there is refused as the table of
  // bad lines shows.
  const struct {
    std::vector<std::string_view> Arguments;
    const char* Codec;
  } Cases[] = {
      {{"--to", "2", "--video", "a.mp4"}, "h264"},
      {{"--to", "2", "--video", "a.mkv", "--lossless"}, "ffv1"},
      {{"--to", "2", "--video", "a.mkv", "--lossless", "--codec", "ffv1"}, "ffv1"},
      {{"--to", "2", "--video", "a.mov", "--codec", "prores"}, "prores"},
  };
  for (const auto& C : Cases) {
    TCaptureOptions Options;
    std::string Error;
    // VideoCodecFor works on parsed options, so each line has to be accepted before its codec
    // means anything.
    ASSERT_TRUE(Parse(C.Arguments, Options, Error)) << Error;
    EXPECT_EQ(VideoCodecFor(Options), C.Codec);
  }
}
