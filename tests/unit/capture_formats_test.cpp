// SPDX-License-Identifier: MIT
#include "tools/capture/video_formats.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tools/capture/music_span.h"

// ChooseEncoding takes the codec, the chroma choice and the output's name, and either fills an
// encoding or refuses with a reason. The muxer follows from the name's extension, and the sound
// encoder from the container: AAC for H.264 in .mp4 and .mov, FLAC in .mkv, PCM for the other
// codecs in .mov and .avi.
TEST(VideoFormats, EachCodecGoesInItsContainersWithTheSoundTheyExpect) {
  // An empty Muxer marks a refusal, and then Sound holds the start of the expected message instead
  // of an encoder. The row "dir.mp4/a.mkv" shows that only the last extension counts, not one in a
  // folder's name.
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
    // Stops the test on a wrong verdict, because the checks below read Encoding in one case and
    // Error in the other.
    ASSERT_EQ(Chosen, *C.Muxer != '\0') << C.Codec << " " << C.Output << ": " << Error;
    if (!Chosen) {
      // Only the start is compared, so a row may give as much of the message as it needs to tell
      // the refusals apart.
      EXPECT_TRUE(Error.starts_with(C.Sound)) << Error;
      continue;
    }
    EXPECT_EQ(Encoding.Muxer, C.Muxer);
    EXPECT_EQ(Encoding.AudioEncoder, C.Sound);
    // The pixel format is the word after "-pix_fmt" in the argument list, so the option has to be
    // found before the next element is read.
    const auto Format = std::find(Encoding.Video.begin(), Encoding.Video.end(), "-pix_fmt");
    ASSERT_NE(Format, Encoding.Video.end());
    EXPECT_EQ(*(Format + 1), C.PixelFormat) << C.Codec;
  }
}

// The listing has the shape of ffmpeg's own: a legend, a line of dashes, then one encoder a row
// with flags, name and description.
TEST(VideoFormats, FindsAnEncoderOnlyAsAWholeNameInItsColumn) {
  const char* Listing =
      "Encoders:\n"
      " V..... = Video\n"
      " ------\n"
      " V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC\n"
      " A..... aac                  AAC (Advanced Audio Coding)\n";
  EXPECT_TRUE(HasEncoder(Listing, "libx264"));
  EXPECT_TRUE(HasEncoder(Listing, "aac"));
  // libx264 is listed and is the start of this name, but a partial match must not count: the two
  // are separate encoders.
  EXPECT_FALSE(HasEncoder(Listing, "libx264rgb"));
  EXPECT_FALSE(HasEncoder(Listing, "H.264"));  // a word of a description
  EXPECT_FALSE(HasEncoder(Listing, "="));      // the legend
}

TEST(VideoFormats, AnEncoderMissingFromTheListingIsNamedWithItsCodec) {
  // Left out on purpose are aac, libx264rgb and prores_ks, the names that the refused rows below
  // expect.
  const char* Listing =
      " ------\n"
      " V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC\n"
      " V....D ffv1                 FFmpeg video codec #1\n"
      " A..... flac                 FLAC (Free Lossless Audio Codec)\n";
  const struct {
    const char* Codec;
    const char* Output;
    bool Sound;
    const char* Missing;  // empty: all there
  } Cases[] = {
      {"h264", "a.mkv", true, ""},
      {"h264", "a.mp4", false, ""},  // no sound, no sound encoder needed
      {"h264", "a.mp4", true, "aac"},
      {"ffv1", "a.mkv", true, ""},
      {"prores", "a.mov", false, "prores_ks"},
      {"x264rgb", "a.mkv", true, "libx264rgb"},
  };
  // The encoding is chosen first, since it decides which names to look for. H.264 in .mp4 needs
  // libx264 and, with sound, aac; the same codec in .mkv needs flac, which this listing has.
  for (const auto& C : Cases) {
    TVideoEncoding Encoding;
    std::string Error;
    ASSERT_TRUE(ChooseEncoding(C.Codec, false, C.Output, Encoding, Error)) << Error;
    EXPECT_EQ(CheckEncoders(Listing, Encoding, C.Sound, Error), *C.Missing == '\0') << C.Codec << " " << C.Output;
    // Error is compared only where an encoder is missing; for the other rows the result alone
    // counts.
    if (*C.Missing != '\0') {
      EXPECT_EQ(Error, "this ffmpeg has no encoder " + std::string(C.Missing) + " for --codec " + C.Codec +
                           " (Debian's package ffmpeg has it)");
    }
  }
}

// ffmpeg applies options to the input or output that follows them, so the order of the arguments
// matters as much as their presence. With sound there is a second input, raw samples on descriptor
// 3, and a second -map; without it both are absent, and so is the sound encoder.
TEST(VideoFormats, FfmpegIsGivenThePicturesSizeTheSoundWhenThereIsAnyAndTheEncoding) {
  const struct {
    const char* Codec;
    bool Chroma444;
    const char* Output;
    int32_t Width, Height;
    bool Sound;
    const char* Expected;  // the arguments after the frames' input, split at spaces, before the output's name
  } Cases[] = {
      {"h264", false, "a.mp4", 800, 600, true,
       "-f s16le -ar 44100 -ac 2 -i pipe:3 -map 0:v:0 -map 1:a:0 -c:v libx264 -preset veryfast -crf 12 "
       "-tune animation -pix_fmt yuv420p -c:a aac -b:a 192k -f mp4 -movflags +faststart -r 60"},
      {"ffv1", false, "a.mkv", 3840, 2160, false, "-map 0:v:0 -c:v ffv1 -level 3 -pix_fmt bgr0 -f matroska -r 60"},
      {"h264", true, "a.mkv", 2560, 1440, true,
       "-f s16le -ar 44100 -ac 2 -i pipe:3 -map 0:v:0 -map 1:a:0 -c:v libx264 -preset veryfast -crf 12 "
       "-tune animation -pix_fmt yuv444p -c:a flac -f matroska -r 60"},
      {"prores", false, "a.mov", 1600, 1200, true,
       "-f s16le -ar 44100 -ac 2 -i pipe:3 -map 0:v:0 -map 1:a:0 -c:v prores_ks -profile:v 4 -vendor apl0 "
       "-pix_fmt yuv444p10le -c:a pcm_s16le -f mov -movflags +faststart -r 60"},
      {"x264rgb", false, "a.mov", 1280, 720, false,
       "-map 0:v:0 -c:v libx264rgb -preset veryfast -qp 0 -pix_fmt bgr0 -f mov -movflags +faststart -r 60"},
      {"utvideo", false, "a.avi", 1920, 1080, true,
       "-f s16le -ar 44100 -ac 2 -i pipe:3 -map 0:v:0 -map 1:a:0 -c:v utvideo -pix_fmt gbrp -c:a pcm_s16le "
       "-f avi -r 60"},
  };
  // No shell comes between: a name with a space is one argument.
  const std::string Output = "my videos/.a.velkor-partial";
  for (const auto& C : Cases) {
    TVideoEncoding Encoding;
    std::string Error;
    // C.Output only selects the container here. The arguments get the other name, whose extension
    // tells ffmpeg nothing, which is why the expected lists name the format with -f.
    ASSERT_TRUE(ChooseEncoding(C.Codec, C.Chroma444, C.Output, Encoding, Error)) << Error;
    std::vector<std::string> Expected;
    // The part common to every row: raw bgr0 frames of the picture's size on standard input, 60 a
    // second.
    std::istringstream Words("-hide_banner -nostats -loglevel error -y -f rawvideo -pix_fmt bgr0 -video_size " +
                             std::to_string(C.Width) + "x" + std::to_string(C.Height) + " -framerate 60 -i pipe:0 " +
                             C.Expected);
    for (std::string Word; Words >> Word;) Expected.push_back(Word);
    // Added whole after the splitting, which would otherwise cut "my videos" in two at its space.
    Expected.push_back(Output);
    EXPECT_EQ(VideoArguments(Encoding, C.Width, C.Height, C.Sound, Output), Expected) << C.Codec << " " << C.Output;
  }
}

TEST(MusicSpan, AFrameStartsAtItsTimeOnTheSampleClock) {
  // Frames count from 1, so frame N starts N - 1 sixtieths of a second in. At 44100 samples a
  // second a frame lasts 735 samples, and frame 61 starts exactly one second in.
  EXPECT_EQ(FrameStartSample(1), 0);
  EXPECT_EQ(FrameStartSample(2), MusicRate / 60);
  EXPECT_EQ(FrameStartSample(1000), 999 * MusicRate / 60);
  EXPECT_EQ(FrameStartSample(61), MusicRate);
}
