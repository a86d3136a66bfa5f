#include "tools/capture/capture_options.h"

#include <charconv>
#include <limits>

#include "raster/view_size.h"

const char* const CaptureUsage =
    "Usage: velkor-capture [--from N] [--to M] [--png DIR | --hash | --video OUT]\n"
    "                      [--length-ms L | --music FILE] [--scale N | --fit SIZE]\n"
    "                      [--lossless] [--force] [--keep-partial]\n"
    "Renders frames N..M (default from 1) of the demo headlessly, exactly as the program draws\n"
    "them; frames before N are not drawn (only the particles, which carry state, are advanced).\n"
    "  --png DIR        write DIR/frame_NNNNNNN.png (8-bit RGB) for each frame\n"
    "  --hash           print 'N <64-bit FNV-1a of the frame's RGB bytes>' for each frame\n"
    "  --video OUT      encode the frames with ffmpeg (H.264 + the music, or FFV1 with --lossless)\n"
    "  --scale N        (--png, --video) every pixel becomes an N x N block, N = 1 to 4\n"
    "  --fit SIZE       (--png, --video) the largest whole scale that fits SIZE, centred on black;\n"
    "                   SIZE is 720p, 1080p, 1440p, 2160p (or 4k) or WIDTHxHEIGHT (even numbers).\n"
    "                   1440p (2x) and 2160p (3x) are what video sites give the most bitrate to\n"
    "  --length-ms L    the music length the countdown shows (0: no countdown)\n"
    "  --music FILE     take the length from an MP3 file; the last frame defaults to its end\n"
    "  --force          overwrite an existing video file\n"
    "  --keep-partial   keep a partial video after Ctrl-C\n"
    "Exit codes: 0 done, 1 failed while rendering or encoding, 2 bad command line or output.\n";

namespace {

template <typename T>
bool ParseNumber(std::string_view Text, T Minimum, T& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Stop, Code] = std::from_chars(Text.data(), End, Value);
  return Code == std::errc() && Stop == End && !Text.empty() && Value >= Minimum;
}

// An option without a value; false when Name is none.
bool ApplyFlag(std::string_view Name, TCaptureOptions& Options) {
  bool* Flag = Name == "--help" || Name == "-h" ? &Options.Help
               : Name == "--hash"               ? &Options.Hash
               : Name == "--lossless"           ? &Options.Lossless
               : Name == "--force"              ? &Options.Force
               : Name == "--keep-partial"       ? &Options.KeepPartial
                                                : nullptr;
  if (Flag) *Flag = true;
  return Flag != nullptr;
}

bool TakesValue(std::string_view Name) {
  for (const std::string_view Option :
       {"--from", "--to", "--scale", "--fit", "--length-ms", "--png", "--music", "--video"})
    if (Name == Option) return true;
  return false;
}

// An option that TakesValue, with its value Text.
bool ApplyValue(std::string_view Name, std::string_view Text, TCaptureOptions& Options, std::string& Error) {
  const std::string Quoted = "'" + std::string(Text) + "'";
  if (Name == "--from" || Name == "--to") {
    int32_t Frame = 0;
    if (!ParseNumber<int32_t>(Text, 1, Frame)) {
      Error = "bad frame number for " + std::string(Name) + ": " + Quoted;
      return false;
    }
    (Name == "--from" ? Options.From : Options.To.emplace()) = Frame;
  } else if (Name == "--scale") {
    int32_t Scale = 0;
    if (!ParseNumber<int32_t>(Text, 1, Scale) || Scale > MaxOutputScale) {
      Error = "bad scale for --scale: " + Quoted + " (1 to " + std::to_string(MaxOutputScale) + ")";
      return false;
    }
    Options.Scale = Scale;
  } else if (Name == "--fit") {
    int32_t Width = 0, Height = 0;
    if (!ParseTargetSize(Text, Width, Height) || !GeometryForTarget(ViewWidth, ViewHeight, Width, Height)) {
      Error = "bad size for --fit: " + Quoted + " (720p, 1080p, 1440p, 2160p, 4k, or WIDTHxHEIGHT, even and at least " +
              std::to_string(ViewWidth) + "x" + std::to_string(ViewHeight) + ")";
      return false;
    }
    Options.Fit.emplace(Width, Height);
  } else if (Name == "--length-ms") {
    int64_t Length = 0;
    if (!ParseNumber<int64_t>(Text, 0, Length) || Length > std::numeric_limits<int32_t>::max()) {
      Error = "bad length for --length-ms: " + Quoted;
      return false;
    }
    Options.LengthMs = Length;
  } else {
    if (Text.empty()) {
      Error = "empty path for " + std::string(Name);
      return false;
    }
    auto& Target = Name == "--png" ? Options.PngDirectory : Name == "--music" ? Options.MusicFile : Options.VideoFile;
    Target = std::string(Text);
  }
  return true;
}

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

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string_view>& Arguments, TCaptureOptions& Options, std::string& Error) {
  for (size_t I = 0; I < Arguments.size(); ++I) {
    const std::string_view Name = Arguments[I];
    if (ApplyFlag(Name, Options)) continue;
    if (!TakesValue(Name)) {
      Error = "unknown option '" + std::string(Name) + "' (see --help)";
      return false;
    }
    if (I + 1 >= Arguments.size()) {
      Error = "missing value for " + std::string(Name);
      return false;
    }
    if (!ApplyValue(Name, Arguments[++I], Options, Error)) return false;
  }
  return Options.Help || CheckCombination(Options, Error);
}

TOutputGeometry OutputGeometryFor(const TCaptureOptions& Options) {
  if (Options.Fit) return *GeometryForTarget(ViewWidth, ViewHeight, Options.Fit->first, Options.Fit->second);
  return GeometryForScale(ViewWidth, ViewHeight, Options.Scale.value_or(1));
}
