#include "tools/capture/capture_options.h"

#include <charconv>
#include <limits>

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

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string_view>& Arguments, TCaptureOptions& Options,
                         std::string& Error) {
  for (size_t I = 0; I < Arguments.size(); ++I) {
    const std::string_view Name = Arguments[I];
    auto Value = [&](std::string_view& Out) {
      if (I + 1 >= Arguments.size()) {
        Error = "missing value for " + std::string(Name);
        return false;
      }
      Out = Arguments[++I];
      return true;
    };
    std::string_view Text;
    if (Name == "--help" || Name == "-h") {
      Options.Help = true;
    } else if (Name == "--hash") {
      Options.Hash = true;
    } else if (Name == "--lossless") {
      Options.Lossless = true;
    } else if (Name == "--force") {
      Options.Force = true;
    } else if (Name == "--keep-partial") {
      Options.KeepPartial = true;
    } else if (Name == "--from" || Name == "--to") {
      if (!Value(Text)) return false;
      int32_t Frame = 0;
      if (!ParseNumber<int32_t>(Text, 1, Frame)) {
        Error = "bad frame number for " + std::string(Name) + ": '" + std::string(Text) + "'";
        return false;
      }
      (Name == "--from" ? Options.From : Options.To.emplace()) = Frame;
    } else if (Name == "--scale") {
      if (!Value(Text)) return false;
      int32_t Scale = 0;
      if (!ParseNumber<int32_t>(Text, 1, Scale) || Scale > MaxOutputScale) {
        Error = "bad scale for --scale: '" + std::string(Text) + "' (1 to " + std::to_string(MaxOutputScale) + ")";
        return false;
      }
      Options.Scale = Scale;
    } else if (Name == "--fit") {
      if (!Value(Text)) return false;
      int32_t Width = 0, Height = 0;
      if (!ParseTargetSize(Text, Width, Height) || !GeometryForTarget(CaptureWidth, CaptureHeight, Width, Height)) {
        Error = "bad size for --fit: '" + std::string(Text) +
                "' (720p, 1080p, 1440p, 2160p, 4k, or WIDTHxHEIGHT, even and at least 800x600)";
        return false;
      }
      Options.Fit.emplace(Width, Height);
    } else if (Name == "--length-ms") {
      if (!Value(Text)) return false;
      int64_t Length = 0;
      if (!ParseNumber<int64_t>(Text, 0, Length) || Length > std::numeric_limits<int32_t>::max()) {
        Error = "bad length for --length-ms: '" + std::string(Text) + "'";
        return false;
      }
      Options.LengthMs = Length;
    } else if (Name == "--png" || Name == "--music" || Name == "--video") {
      if (!Value(Text)) return false;
      if (Text.empty()) {
        Error = "empty path for " + std::string(Name);
        return false;
      }
      auto& Target = Name == "--png" ? Options.PngDirectory
                     : Name == "--music" ? Options.MusicFile : Options.VideoFile;
      Target = std::string(Text);
    } else {
      Error = "unknown option '" + std::string(Name) + "' (see --help)";
      return false;
    }
  }
  if (Options.Help) return true;
  if (Options.LengthMs && Options.MusicFile) {
    Error = "--length-ms and --music both give the music length; use one";
    return false;
  }
  if (int(Options.PngDirectory.has_value()) + int(Options.Hash) + int(Options.VideoFile.has_value()) > 1) {
    Error = "choose one output: --png, --hash or --video";
    return false;
  }
  if (Options.Scale && Options.Fit) {
    Error = "--scale and --fit both set the picture's size; use one";
    return false;
  }
  if ((Options.Scale || Options.Fit) && !Options.PngDirectory && !Options.VideoFile) {
    Error = "--scale and --fit apply to --png and --video";
    return false;
  }
  if (Options.To && *Options.To < Options.From) {
    Error = "bad range: --to " + std::to_string(*Options.To) + " is before --from " + std::to_string(Options.From);
    return false;
  }
  if (!Options.To && !Options.MusicFile) {
    Error = "--to is required unless --music gives the demo's length";
    return false;
  }
  return true;
}

TOutputGeometry OutputGeometryFor(const TCaptureOptions& Options) {
  if (Options.Fit) return *GeometryForTarget(CaptureWidth, CaptureHeight, Options.Fit->first, Options.Fit->second);
  return GeometryForScale(CaptureWidth, CaptureHeight, Options.Scale.value_or(1));
}
