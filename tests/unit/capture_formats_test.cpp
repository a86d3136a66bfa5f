// SPDX-License-Identifier: MIT
#include "tools/capture/video_formats.h"

#include <gtest/gtest.h>

#include "tools/capture/music_span.h"

TEST(VideoFormats, EachCodecGoesInItsContainersWithTheSoundTheyExpect) {
  const struct {
    const char* Codec;
    bool Chroma444;
    const char* Output;
    const char* Muxer;  // empty: refused
    const char* Sound;  // or the start of the reason
    const char* PixelFormat;
  } Cases[] = {
      {"h264", false, "a.mp4", "mp4", "aac", "yuv420p"},
      {"h264", true, "a.mp4", "mp4", "aac", "yuv444p"},
      {"h264", false, "a.mov", "mov", "aac", "yuv420p"},
      {"h264", true, "dir.mp4/a.mkv", "matroska", "flac", "yuv444p"},
      {"ffv1", false, "a.mkv", "matroska", "flac", "bgr0"},
      {"x264rgb", false, "a.mkv", "matroska", "flac", "bgr0"},
      {"x264rgb", false, "a.mov", "mov", "pcm_s16le", "bgr0"},
      {"utvideo", false, "a.avi", "avi", "pcm_s16le", "gbrp"},
      {"prores", false, "a.mov", "mov", "pcm_s16le", "yuv444p10le"},
      {"prores", false, "a.mp4", "", "ProRes 4444 goes in a .mov file, not a.mp4", ""},
      {"ffv1", false, "a.mp4", "", "FFV1 goes in a .mkv file", ""},
      {"h264", false, "a.webm", "", "H.264 goes in a .mp4, .mkv or .mov file", ""},
      {"h264", false, ".mp4", "", "H.264 goes in", ""},  // a name that is only the extension
      {"utvideo", true, "a.mkv", "", "--chroma 444 applies to --codec h264", ""},
      {"H264", false, "a.mp4", "", "unknown codec for --codec: 'H264' (h264, ffv1, x264rgb, utvideo, prores)", ""},
  };
  for (const auto& C : Cases) {
    TVideoEncoding Encoding;
    std::string Error;
    const bool Chosen = ChooseEncoding(C.Codec, C.Chroma444, C.Output, Encoding, Error);
    ASSERT_EQ(Chosen, *C.Muxer != '\0') << C.Codec << " " << C.Output << ": " << Error;
    if (!Chosen) {
      EXPECT_TRUE(Error.starts_with(C.Sound)) << Error;
      continue;
    }
    EXPECT_EQ(Encoding.Muxer, C.Muxer);
    EXPECT_EQ(Encoding.AudioEncoder, C.Sound);
    const auto Format = std::find(Encoding.Video.begin(), Encoding.Video.end(), "-pix_fmt");
    ASSERT_NE(Format, Encoding.Video.end());
    EXPECT_EQ(*(Format + 1), C.PixelFormat) << C.Codec;
  }
}

TEST(VideoFormats, FindsAnEncoderOnlyAsAWholeNameInItsColumn) {
  const char* Listing =
      "Encoders:\n"
      " V..... = Video\n"
      " ------\n"
      " V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC\n"
      " A..... aac                  AAC (Advanced Audio Coding)\n";
  EXPECT_TRUE(HasEncoder(Listing, "libx264"));
  EXPECT_TRUE(HasEncoder(Listing, "aac"));
  EXPECT_FALSE(HasEncoder(Listing, "libx264rgb"));
  EXPECT_FALSE(HasEncoder(Listing, "H.264"));  // a word of a description
  EXPECT_FALSE(HasEncoder(Listing, "="));      // the legend
}

TEST(MusicSpan, AFrameStartsAtItsTimeOnTheSampleClock) {
  EXPECT_EQ(FrameStartSample(1), 0);
  EXPECT_EQ(FrameStartSample(2), MusicRate / 60);
  EXPECT_EQ(FrameStartSample(1000), 999 * MusicRate / 60);
  EXPECT_EQ(FrameStartSample(61), MusicRate);
}
