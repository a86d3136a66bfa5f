// SPDX-License-Identifier: MIT
#include "tools/capture/capture_options.h"

#include <limits>

#include "platform/command_line.h"
#include "raster/view_size.h"

namespace {

// Turns the words of a capture's command line into a TCaptureOptions, or into one line of text
// that says what is wrong. Table pairs an option's spelling and help text with the function that
// converts its value, and ParseCommandLine works from it. The rules between options are checked
// after that, since they need the finished set, and are skipped when help is asked for. The last
// two functions derive the codec and the picture geometry from options that have passed the parse.
bool ParseFrame(std::string_view Name, std::string_view Text, int32_t& Frame, std::string& Error) {
  if (ParseWholeNumber<int32_t>(Text, 1, std::numeric_limits<int32_t>::max(), Frame)) return true;
  Error = "bad frame number for " + std::string(Name) + ": '" + std::string(Text) + "'";
  return false;
}

bool ParseScale(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  // emplace() puts a zero into Scale and hands out a reference to it, so the number is parsed in
  // place. After a refusal Scale still holds a value, so Options are of use only when the parse
  // returned true.
  if (ParseWholeNumber<int32_t>(Text, 1, MaxOutputScale, Options.Scale.emplace())) return true;
  Error = "bad scale for --scale: '" + std::string(Text) + "' (1 to " + std::to_string(MaxOutputScale) + ")";
  return false;
}

bool ParseFit(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  int32_t Width = 0, Height = 0;
  if (!ParseTargetSize(Text, Width, Height) || !GeometryForTarget(ViewWidth, ViewHeight, Width, Height)) {
    Error = "bad size for --fit: '" + std::string(Text) +
            "' (720p, 1080p, 1440p, 2160p, 4k, or WIDTHxHEIGHT, even and at least " + std::to_string(ViewWidth) + "x" +
            std::to_string(ViewHeight) + ")";
    return false;
  }
  Options.Fit.emplace(Width, Height);
  return true;
}

bool ParseLength(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  // The value is kept in 64 bits but limited to the int32_t range, so the later cast for
  // TCapturePlayer loses nothing. Zero is accepted and means no countdown.
  if (ParseWholeNumber<int64_t>(Text, 0, std::numeric_limits<int32_t>::max(), Options.LengthMs.emplace())) return true;
  Error = "bad length for --length-ms: '" + std::string(Text) + "'";
  return false;
}

bool ParsePath(std::string_view Name, std::string_view Text, std::optional<std::string>& Path, std::string& Error) {
  if (Text.empty()) {
    Error = "empty path for " + std::string(Name);
    return false;
  }
  Path = std::string(Text);
  return true;
}

bool ParseCodec(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  if (Text.empty()) {
    Error = "empty name for --codec";
    return false;
  }
  Options.Codec = std::string(Text);
  return true;
}

bool ParseChroma(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  if (Text != "444" && Text != "420") {
    Error = "bad chroma for --chroma: '" + std::string(Text) + "' (444 or 420)";
    return false;
  }
  // 420 stores false, the value Chroma444 starts with, so it spells out the default.
  Options.Chroma444 = Text == "444";
  return true;
}

bool ParseJobs(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  // Zero is refused here, which leaves it free to mean that --jobs was not given; CheckCombination
  // and PlanCapture both test for more than 0.
  if (ParseWholeNumber<int32_t>(Text, 1, MaxJobs, Options.Jobs)) return true;
  Error = "bad count for --jobs: '" + std::string(Text) + "' (1 to " + std::to_string(MaxJobs) + ")";
  return false;
}

// The member pointer is a template argument, so each flag gets a plain function of its own with
// the signature that Table's rows take, and one body serves them all.
template <bool TCaptureOptions::*Flag>
bool SetFlag(std::string_view /*Text*/, TCaptureOptions& Options, std::string& /*Error*/) {
  Options.*Flag = true;
  return true;
}

// In the order the usage lists them.
constexpr TOptionSpec<TCaptureOptions> Table[] = {
    {"from", "N",
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParseFrame("--from", T, O.From, E); },
     "the first frame (default 1)"},
    {"to", "M",
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParseFrame("--to", T, O.To.emplace(), E); },
     "the last frame (default with --music: the music's end)"},
    {"png", "DIR",
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--png", T, O.PngDirectory, E); },
     "write DIR/frame_NNNNNNN.png (8-bit RGB) for each frame"},
    {"hash", nullptr, SetFlag<&TCaptureOptions::Hash>,
     "print 'N <64-bit FNV-1a of the frame's RGB bytes>' for each frame"},
    {"video", "OUT",
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--video", T, O.VideoFile, E); },
     "encode the frames and the music's own samples with ffmpeg; OUT ends in\n"
     ".mp4, .mkv, .mov or .avi, as the codec allows"},
    {"codec", "NAME", ParseCodec,
     "h264 (the default: 4:2:0, AAC; .mp4, .mkv, .mov), ffv1 (lossless, FLAC; .mkv),\n"
     "x264rgb (lossless RGB H.264, FLAC or PCM; .mkv, .mov), utvideo (lossless RGB,\n"
     "FLAC or PCM; .mkv, .avi, .mov), prores (ProRes 4444, PCM; .mov)"},
    {"chroma", "444", ParseChroma, "(--codec h264) full colour resolution instead of 4:2:0"},
    {"lossless", nullptr, SetFlag<&TCaptureOptions::Lossless>, "the same as --codec ffv1"},
    {"wav", "FILE",
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--wav", T, O.WavFile, E); },
     "write the music of exactly the frames' span (alone or beside --png)"},
    {"jobs", "N", ParseJobs, "threads for PNG compression and hashing (default: one per core)"},
    {"quiet", nullptr, SetFlag<&TCaptureOptions::Quiet>, "no progress bar, also on a terminal"},
    {"scale", "N", ParseScale, "(--png, --video) every pixel becomes an N x N block, N = 1 to 4"},
    {"fit", "SIZE", ParseFit,
     "(--png, --video) the largest whole scale that fits SIZE, centred on black;\n"
     "SIZE is 720p, 1080p, 1440p, 2160p (or 4k) or WIDTHxHEIGHT (even numbers).\n"
     "1440p (2x) and 2160p (3x) are what video sites give the most bitrate to"},
    {"length-ms", "L", ParseLength, "the music length the countdown shows (0: no countdown)"},
    {"music", "FILE",
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--music", T, O.MusicFile, E); },
     "take the length from an MP3 file; the last frame defaults to its end"},
    {"force", nullptr, SetFlag<&TCaptureOptions::Force>, "overwrite an existing video file"},
    {"keep-partial", nullptr, SetFlag<&TCaptureOptions::KeepPartial>, "keep a partial video after Ctrl-C"},
    {"help", nullptr, SetFlag<&TCaptureOptions::Help>, "show this (also -h)", "", 'h'},
};

// The rules between options, once all are read.
bool CheckCombination(const TCaptureOptions& Options, std::string& Error) {
  // The first rule broken is the one reported, so later rules can count on the earlier ones: by
  // the --wav rules, for instance, at most one output is chosen.
  const char* Problem = nullptr;
  if (Options.LengthMs && Options.MusicFile) {
    Problem = "--length-ms and --music both give the music length; use one";
  } else if (int(Options.PngDirectory.has_value()) + int(Options.Hash) + int(Options.VideoFile.has_value()) > 1) {
    // The three tests add up as 0 or 1 each, so --png with --hash gives 2 and is refused. A sum of
    // 0 passes: the frames are then rendered without being written.
    Problem = "choose one output: --png, --hash or --video";
  } else if (Options.Scale && Options.Fit) {
    Problem = "--scale and --fit both set the picture's size; use one";
  } else if ((Options.Scale || Options.Fit) && !Options.PngDirectory && !Options.VideoFile) {
    Problem = "--scale and --fit apply to --png and --video";
  } else if (Options.Lossless && Options.Codec && *Options.Codec != "ffv1") {
    Problem = "--lossless is --codec ffv1; use one";
  } else if ((Options.Codec || Options.Chroma444) && !Options.VideoFile) {
    Problem = "--codec and --chroma apply to --video";
  } else if (Options.Jobs > 0 && !Options.PngDirectory && !Options.Hash) {
    Problem = "--jobs applies to --png and --hash (ffmpeg chooses its own threads)";
  } else if (Options.WavFile && (Options.Hash || Options.VideoFile)) {
    Problem = "--wav goes alone or beside --png (a video holds its sound itself)";
  } else if (Options.WavFile && !Options.MusicFile) {
    Problem = "--wav needs --music: the sound is the music file's";
  } else if (!Options.To && !Options.MusicFile) {
    // --length-ms does not stand in for --to: it sets what the countdown shows, while PlanCapture
    // takes the missing last frame from the music file's length.
    Problem = "--to is required unless --music gives the demo's length";
  }
  if (Problem) {
    Error = Problem;
    return false;
  }
  // --from 5 --to 5 is one frame and passes; --from 5 --to 4 is refused. Without --to the end is
  // still unknown here, so PlanCapture makes the same test once it has the music's length.
  if (Options.To && *Options.To < Options.From) {
    Error = "bad range: --to " + std::to_string(*Options.To) + " is before --from " + std::to_string(Options.From);
    return false;
  }
  return true;
}

}  // namespace

// The synopsis is written by hand, apart from Table, so an option added there shows up here only
// when it is added to this text as well.
const TUsage CaptureUsage{
    "velkor-capture [--from N] [--to M] [--png DIR | --hash | --video OUT] [--wav FILE]\n"
    "[--length-ms L | --music FILE] [--scale N | --fit SIZE]\n"
    "[--codec NAME] [--chroma 444] [--lossless] [--jobs N]\n"
    "[--force] [--keep-partial] [--quiet]",
    "Renders frames N..M (default from 1) of the demo headlessly, exactly as the program draws\n"
    "them; frames before N are not drawn (only the particles, which carry state, are advanced).\n",
    "A value follows its option as the next word or after '=' (--from 5, --from=5); an option may\n"
    "be shortened as long as it stays unique (--len for --length-ms).\n"
    "Exit codes: 0 done, 1 failed while rendering or encoding, 2 bad command line or output.\n"};

std::span<const TOptionSpec<TCaptureOptions>> CaptureOptions() { return Table; }

bool ParseCaptureOptions(const std::vector<std::string_view>& Arguments, TCaptureOptions& Options, std::string& Error) {
  // Help goes round the combination rules because --help alone would break one: it names neither
  // --to nor --music.
  return ParseCommandLine(Arguments, CaptureOptions(), Options, Error) &&
         (Options.Help || CheckCombination(Options, Error));
}
std::string VideoCodecFor(const TCaptureOptions& Options) {
  // --codec goes first; CheckCombination has made sure that it agrees with --lossless when both
  // are given.
  if (Options.Codec) return *Options.Codec;
  return Options.Lossless ? "ffv1" : "h264";
}

TOutputGeometry OutputGeometryFor(const TCaptureOptions& Options) {
  // Dereferenced without a test: ParseFit accepted this size only after the same call with the
  // same view had given a geometry. Code that fills Fit by other means has to make that check
  // itself.
  if (Options.Fit) return *GeometryForTarget(ViewWidth, ViewHeight, Options.Fit->first, Options.Fit->second);
  return GeometryForScale(ViewWidth, ViewHeight, Options.Scale.value_or(1));
}
