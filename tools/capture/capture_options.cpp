// SPDX-License-Identifier: MIT
#include "tools/capture/capture_options.h"

#include <charconv>
#include <iterator>
#include <limits>

#include "platform/command_line.h"
#include "raster/view_size.h"

const char* const CaptureUsage =
    "Usage: velkor-capture [--from N] [--to M] [--png DIR | --hash | --video OUT] [--wav FILE]\n"
    "                      [--length-ms L | --music FILE] [--scale N | --fit SIZE]\n"
    "                      [--codec NAME] [--chroma 444] [--lossless] [--jobs N]\n"
    "                      [--force] [--keep-partial] [--quiet]\n"
    "Renders frames N..M (default from 1) of the demo headlessly, exactly as the program draws\n"
    "them; frames before N are not drawn (only the particles, which carry state, are advanced).\n"
    "  --png DIR        write DIR/frame_NNNNNNN.png (8-bit RGB) for each frame\n"
    "  --hash           print 'N <64-bit FNV-1a of the frame's RGB bytes>' for each frame\n"
    "  --video OUT      encode the frames and the music's own samples with ffmpeg; OUT ends in\n"
    "                   .mp4, .mkv, .mov or .avi, as the codec allows\n"
    "  --codec NAME     h264 (the default: 4:2:0, AAC; .mp4, .mkv, .mov), ffv1 (lossless, FLAC; .mkv),\n"
    "                   x264rgb (lossless RGB H.264, FLAC or PCM; .mkv, .mov), utvideo (lossless RGB,\n"
    "                   FLAC or PCM; .mkv, .avi, .mov), prores (ProRes 4444, PCM; .mov)\n"
    "  --chroma 444     (--codec h264) full colour resolution instead of 4:2:0\n"
    "  --lossless       the same as --codec ffv1\n"
    "  --wav FILE       write the music of exactly the frames' span (alone or beside --png)\n"
    "  --jobs N         threads for PNG compression and hashing (default: one per core)\n"
    "  --quiet          no progress bar, also on a terminal\n"
    "  --scale N        (--png, --video) every pixel becomes an N x N block, N = 1 to 4\n"
    "  --fit SIZE       (--png, --video) the largest whole scale that fits SIZE, centred on black;\n"
    "                   SIZE is 720p, 1080p, 1440p, 2160p (or 4k) or WIDTHxHEIGHT (even numbers).\n"
    "                   1440p (2x) and 2160p (3x) are what video sites give the most bitrate to\n"
    "  --length-ms L    the music length the countdown shows (0: no countdown)\n"
    "  --music FILE     take the length from an MP3 file; the last frame defaults to its end\n"
    "  --force          overwrite an existing video file\n"
    "  --keep-partial   keep a partial video after Ctrl-C\n"
    "A value follows its option as the next word or after '=' (--from 5, --from=5); an option may\n"
    "be shortened as long as it stays unique (--len for --length-ms).\n"
    "Exit codes: 0 done, 1 failed while rendering or encoding, 2 bad command line or output.\n";

namespace {

template <typename T>
bool ParseNumber(std::string_view Text, T Minimum, T& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Stop, Code] = std::from_chars(Text.data(), End, Value);
  return Code == std::errc() && Stop == End && !Text.empty() && Value >= Minimum;
}

bool ParseFrame(std::string_view Name, std::string_view Text, int32_t& Frame, std::string& Error) {
  if (ParseNumber<int32_t>(Text, 1, Frame)) return true;
  Error = "bad frame number for " + std::string(Name) + ": '" + std::string(Text) + "'";
  return false;
}

bool ParseScale(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  int32_t Scale = 0;
  if (!ParseNumber<int32_t>(Text, 1, Scale) || Scale > MaxOutputScale) {
    Error = "bad scale for --scale: '" + std::string(Text) + "' (1 to " + std::to_string(MaxOutputScale) + ")";
    return false;
  }
  Options.Scale = Scale;
  return true;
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
  int64_t Length = 0;
  if (!ParseNumber<int64_t>(Text, 0, Length) || Length > std::numeric_limits<int32_t>::max()) {
    Error = "bad length for --length-ms: '" + std::string(Text) + "'";
    return false;
  }
  Options.LengthMs = Length;
  return true;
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
  Options.Chroma444 = Text == "444";
  return true;
}

bool ParseJobs(std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  if (!ParseNumber<int32_t>(Text, 1, Options.Jobs) || Options.Jobs > MaxJobs) {
    Error = "bad count for --jobs: '" + std::string(Text) + "' (1 to " + std::to_string(MaxJobs) + ")";
    return false;
  }
  return true;
}

template <bool TCaptureOptions::*Flag>
bool SetFlag(std::string_view /*Text*/, TCaptureOptions& Options, std::string& /*Error*/) {
  Options.*Flag = true;
  return true;
}

// Every long option: its name after "--", whether a value follows it, and what it sets (Text is
// the value, empty for an option without one). The one list that getopt_long and the dispatch read.
struct TOptionSpec {
  const char* Name;
  bool TakesValue;
  bool (*Apply)(std::string_view Text, TCaptureOptions& Options, std::string& Error);
};

constexpr TOptionSpec OptionSpecs[] = {
    {"help", false, SetFlag<&TCaptureOptions::Help>},
    {"hash", false, SetFlag<&TCaptureOptions::Hash>},
    {"lossless", false, SetFlag<&TCaptureOptions::Lossless>},
    {"force", false, SetFlag<&TCaptureOptions::Force>},
    {"keep-partial", false, SetFlag<&TCaptureOptions::KeepPartial>},
    {"quiet", false, SetFlag<&TCaptureOptions::Quiet>},
    {"codec", true, ParseCodec},
    {"chroma", true, ParseChroma},
    {"jobs", true, ParseJobs},
    {"wav", true,
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--wav", T, O.WavFile, E); }},
    {"from", true,
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParseFrame("--from", T, O.From, E); }},
    {"to", true,
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParseFrame("--to", T, O.To.emplace(), E); }},
    {"scale", true, ParseScale},
    {"fit", true, ParseFit},
    {"length-ms", true, ParseLength},
    {"png", true,
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--png", T, O.PngDirectory, E); }},
    {"music", true,
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--music", T, O.MusicFile, E); }},
    {"video", true,
     [](std::string_view T, TCaptureOptions& O, std::string& E) { return ParsePath("--video", T, O.VideoFile, E); }},
};
constexpr int OptionCount = static_cast<int>(std::size(OptionSpecs));

// getopt_long's code of each long option: its place in the table, past every character, so that
// none can be taken for a short option (-h is the only one).
constexpr int FirstCode = 256;

// The rules between options, once all are read.
bool CheckCombination(const TCaptureOptions& Options, std::string& Error) {
  const char* Problem = nullptr;
  if (Options.LengthMs && Options.MusicFile) {
    Problem = "--length-ms and --music both give the music length; use one";
  } else if (int(Options.PngDirectory.has_value()) + int(Options.Hash) + int(Options.VideoFile.has_value()) > 1) {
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
    Problem = "--to is required unless --music gives the demo's length";
  }
  if (Problem) {
    Error = Problem;
    return false;
  }
  if (Options.To && *Options.To < Options.From) {
    Error = "bad range: --to " + std::to_string(*Options.To) + " is before --from " + std::to_string(Options.From);
    return false;
  }
  return true;
}

// getopt_long's table, from ours.
std::vector<option> LongOptions() {
  std::vector<option> Options;
  for (int Index = 0; Index < OptionCount; ++Index) {
    const TOptionSpec& Spec = OptionSpecs[Index];
    Options.push_back({Spec.Name, Spec.TakesValue ? required_argument : no_argument, nullptr, FirstCode + Index});
  }
  Options.push_back({nullptr, 0, nullptr, 0});
  return Options;
}

// The option's full name as the user writes it ("--from"); empty for a code of no long option.
std::string NameOf(int Code) {
  return Code >= FirstCode && Code < FirstCode + OptionCount ? "--" + std::string(OptionSpecs[Code - FirstCode].Name)
                                                             : "";
}

// What getopt_long refused ('?', or ':' for a missing value), in our words. Word is the argument
// it stopped at; optopt names the option, or is 0 for a long option that is none.
std::string Refusal(int Code, std::string_view Word) {
  const std::string Quoted = "'" + std::string(Word) + "'";
  if (optopt != 0 && !NameOf(optopt).empty()) {
    const std::string Name = NameOf(optopt);
    return Code == ':' ? "missing value for " + Name : Name + " takes no value: " + Quoted;
  }
  if (optopt != 0) return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "' (see --help)";
  // getopt_long takes any unique start of a long option; the start of several is refused.
  const std::string_view Typed = Word.substr(2, Word.find('=') - 2);
  std::string Candidates;
  int Count = 0;
  for (const TOptionSpec& Spec : OptionSpecs) {
    if (Typed.empty() || !std::string_view(Spec.Name).starts_with(Typed)) continue;
    Candidates += (Count++ == 0 ? "--" : ", --") + std::string(Spec.Name);
  }
  if (Count > 1) return "ambiguous option " + Quoted + " (" + Candidates + ")";
  return "unknown option " + Quoted + " (see --help)";
}

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string_view>& Arguments, TCaptureOptions& Options, std::string& Error) {
  TCommandLine Line("velkor-capture", Arguments);
  const std::vector<option> Long = LongOptions();
  bool Parsed = true;
  int Code = 0;
  while (Parsed && (Code = Line.Next("h", Long.data())) != -1) {
    if (Code == 'h') {
      Options.Help = true;
    } else if (Code >= FirstCode && Code < FirstCode + OptionCount) {
      Parsed = OptionSpecs[Code - FirstCode].Apply(optarg != nullptr ? optarg : "", Options, Error);
    } else if (Code == 1) {
      Error = "unknown option '" + std::string(optarg) + "' (see --help)";
      Parsed = false;
    } else {
      Error = Refusal(Code, Line.Refused());
      Parsed = false;
    }
  }
  if (const auto Left = Line.Left(); Parsed && Left) {
    Error = "unknown option '" + *Left + "' (see --help)";
    Parsed = false;
  }
  return Parsed && (Options.Help || CheckCombination(Options, Error));
}

std::string VideoCodecFor(const TCaptureOptions& Options) {
  if (Options.Codec) return *Options.Codec;
  return Options.Lossless ? "ffv1" : "h264";
}

TOutputGeometry OutputGeometryFor(const TCaptureOptions& Options) {
  if (Options.Fit) return *GeometryForTarget(ViewWidth, ViewHeight, Options.Fit->first, Options.Fit->second);
  return GeometryForScale(ViewWidth, ViewHeight, Options.Scale.value_or(1));
}
