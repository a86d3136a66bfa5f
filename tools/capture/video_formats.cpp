// SPDX-License-Identifier: MIT
#include "tools/capture/video_formats.h"

#include <sstream>

#include "frame/frame_timing.h"
#include "music/mp3_decoder.h"

namespace {

// Turns a codec name and an output file name into ffmpeg arguments, driven by one table of codecs,
// their options and the containers each may go in. ChooseEncoding finds the codec by name and the
// container by the file's extension; the container then settles the muxer and the sound encoder.
// The TVideoEncoding it fills is what CheckEncoders looks up in a listing of encoders and what
// VideoArguments builds the command line from. Refusals come back as false with a reason.
enum class TSound { Aac, Flac, Pcm };

// Extension includes the dot. Muxer is passed to ffmpeg with -f, so the format does not hang on
// ffmpeg's own reading of the file name.
struct TContainer {
  std::string_view Extension, Muxer;
  TSound Sound;
};

// The views point at string literals in the static table and so stay valid. Options holds what is
// fixed for the codec; h264 has no pixel format there, as it depends on the chroma asked for.
struct TCodec {
  std::string_view Name, Encoder, Description;
  std::vector<std::string_view> Options;  // after -c:v ENCODER
  std::vector<TContainer> Containers;
};

// Lossless pictures get lossless sound: FLAC in Matroska, PCM where editors expect it (QuickTime,
// AVI). H.264 for playing and uploading gets AAC in MP4 and QuickTime, which every player and site
// takes; in Matroska it gets FLAC too, as this ffmpeg's Matroska writer does not record AAC's
// encoder delay and the sound would start 1024 samples late.
const std::vector<TCodec>& Codecs() {
  // The order of codecs and containers is also the order in which error messages list them.
  static const std::vector<TCodec> Table = {
      // A low CRF keeps one-pixel lines and the thumbnails' pixels sharp.
      {"h264",
       "libx264",
       "H.264",
       {"-preset", "veryfast", "-crf", "12", "-tune", "animation"},
       {{".mp4", "mp4", TSound::Aac}, {".mkv", "matroska", TSound::Flac}, {".mov", "mov", TSound::Aac}}},
      {"ffv1", "ffv1", "FFV1", {"-level", "3", "-pix_fmt", "bgr0"}, {{".mkv", "matroska", TSound::Flac}}},
      {"x264rgb",
       "libx264rgb",
       "lossless RGB H.264",
       {"-preset", "veryfast", "-qp", "0", "-pix_fmt", "bgr0"},
       {{".mkv", "matroska", TSound::Flac}, {".mov", "mov", TSound::Pcm}}},
      {"utvideo",
       "utvideo",
       "Ut Video",
       {"-pix_fmt", "gbrp"},
       {{".mkv", "matroska", TSound::Flac}, {".avi", "avi", TSound::Pcm}, {".mov", "mov", TSound::Pcm}}},
      {"prores",
       "prores_ks",
       "ProRes 4444",
       {"-profile:v", "4", "-vendor", "apl0", "-pix_fmt", "yuv444p10le"},
       {{".mov", "mov", TSound::Pcm}}},
  };
  return Table;
}

// Joins the list for an error message: three give ".mkv, .avi or .mov", two ".mkv or .mov". The
// first index is tested before the last, so a lone extension gets no "or".
std::string Extensions(const TCodec& Codec) {
  std::string Text;
  for (size_t Index = 0; Index < Codec.Containers.size(); ++Index)
    Text += (Index == 0                             ? ""
             : Index + 1 == Codec.Containers.size() ? " or "
                                                    : ", ") +
            std::string(Codec.Containers[Index].Extension);
  return Text;
}

}  // namespace

// Encoding is touched only after every check has passed, so a false return leaves it as it was.
bool ChooseEncoding(std::string_view Codec, bool Chroma444, const std::string& Output, TVideoEncoding& Encoding,
                    std::string& Error) {
  const TCodec* Found = nullptr;
  std::string Names;
  // The loop goes on after a match because it also gathers the names for the error below.
  for (const TCodec& Candidate : Codecs()) {
    if (Candidate.Name == Codec) Found = &Candidate;
    Names += (Names.empty() ? "" : ", ") + std::string(Candidate.Name);
  }
  if (!Found) {
    Error = "unknown codec for --codec: '" + std::string(Codec) + "' (" + Names + ")";
    return false;
  }
  // Only h264 has its pixel format chosen by this flag; the other codecs have theirs fixed in the
  // table, where a second -pix_fmt would contradict it.
  if (Chroma444 && Found->Name != "h264") {
    Error = "--chroma 444 applies to --codec h264 (" + std::string(Found->Description) + " keeps every colour)";
    return false;
  }
  const TContainer* Container = nullptr;
  for (const TContainer& Candidate : Found->Containers) {
    const std::string_view Extension = Candidate.Extension;
    // The name must be longer than the extension, so "a.mkv" passes and a bare ".mkv" does not.
    // Case counts: "a.MKV" is refused.
    if (Output.size() > Extension.size() && Output.ends_with(Extension)) Container = &Candidate;
  }
  if (!Container) {
    Error = std::string(Found->Description) + " goes in a " + Extensions(*Found) + " file, not " + Output;
    return false;
  }
  // Starts from an empty value, since Muxing is set for some containers only and would otherwise
  // keep the flags of an earlier choice.
  Encoding = TVideoEncoding{};
  Encoding.Codec = Found->Name;
  Encoding.VideoEncoder = Found->Encoder;
  Encoding.Video = {"-c:v", std::string(Found->Encoder)};
  for (std::string_view Option : Found->Options) Encoding.Video.emplace_back(Option);
  if (Found->Name == "h264")
    Encoding.Video.insert(Encoding.Video.end(), {"-pix_fmt", Chroma444 ? "yuv444p" : "yuv420p"});
  Encoding.Muxer = Container->Muxer;
  switch (Container->Sound) {
    case TSound::Aac:
      Encoding.AudioEncoder = "aac";
      Encoding.Audio = {"-c:a", "aac", "-b:a", "192k"};
      break;
    case TSound::Flac:
      Encoding.AudioEncoder = "flac";
      Encoding.Audio = {"-c:a", "flac"};
      break;
    case TSound::Pcm:
      Encoding.AudioEncoder = "pcm_s16le";
      Encoding.Audio = {"-c:a", "pcm_s16le"};
      break;
  }
  // The index first: a player or an editor starts before the whole file has come.
  if (Encoding.Muxer == "mp4" || Encoding.Muxer == "mov") Encoding.Muxing = {"-movflags", "+faststart"};
  return true;
}

bool HasEncoder(std::string_view Listing, std::string_view Encoder) {
  // A legend, a line of dashes, then each encoder's line: its flags, its name, its description
  // (" V....D libx264  libx264 H.264 ...").
  std::istringstream Lines{std::string(Listing)};
  // Lines are skipped up to and including the first whose first word is all dashes. Without this,
  // a legend line's words could be taken for an encoder; a listing with no such line yields no
  // encoder at all.
  bool Legend = true;
  for (std::string Line; std::getline(Lines, Line);) {
    std::istringstream Words(Line);
    std::string Flags, Name;
    if (!(Words >> Flags)) continue;
    if (Legend) {
      Legend = Flags.find_first_not_of('-') != std::string::npos;
      continue;
    }
    // Compares the whole second word, so "libx264" is not found in the line of "libx264rgb", nor
    // in another encoder's description.
    if (Words >> Name && Name == Encoder) return true;
  }
  return false;
}

bool CheckEncoders(std::string_view Listing, const TVideoEncoding& Encoding, bool Sound, std::string& Error) {
  // The null pointer stands for sound that is not wanted and is skipped, so a silent video does
  // not need the sound encoder.
  for (const std::string* Encoder : {&Encoding.VideoEncoder, Sound ? &Encoding.AudioEncoder : nullptr}) {
    if (Encoder && !HasEncoder(Listing, *Encoder)) {
      Error = "this ffmpeg has no encoder " + *Encoder + " for --codec " + Encoding.Codec +
              " (Debian's package ffmpeg has it)";
      return false;
    }
  }
  return true;
}

// The order matters, as ffmpeg applies options to the next input or output named: the raw formats
// stand before their -i, the encoders and muxer before Output. Raw pictures and sound carry no
// header, so size, pixel format and rates must be stated and must match the bytes written to the
// pipes.
std::vector<std::string> VideoArguments(const TVideoEncoding& Encoding, int32_t Width, int32_t Height, bool Sound,
                                        const std::string& Output) {
  const std::string Rate = std::to_string(FramesPerSecond);
  std::vector<std::string> Arguments = {"-hide_banner",
                                        "-nostats",
                                        "-loglevel",
                                        "error",
                                        "-y",
                                        "-f",
                                        "rawvideo",
                                        "-pix_fmt",
                                        "bgr0",
                                        "-video_size",
                                        std::to_string(Width) + "x" + std::to_string(Height),
                                        "-framerate",
                                        Rate,
                                        "-i",
                                        "pipe:0"};
  // This must stay the second -i: the maps below call the pictures input 0 and the sound input 1.
  if (Sound) {
    Arguments.insert(Arguments.end(), {"-f", "s16le", "-ar", std::to_string(MusicRate), "-ac",
                                       std::to_string(MusicChannels), "-i", "pipe:3"});
  }
  Arguments.insert(Arguments.end(), {"-map", "0:v:0"});
  if (Sound) Arguments.insert(Arguments.end(), {"-map", "1:a:0"});
  Arguments.insert(Arguments.end(), Encoding.Video.begin(), Encoding.Video.end());
  if (Sound) Arguments.insert(Arguments.end(), Encoding.Audio.begin(), Encoding.Audio.end());
  Arguments.insert(Arguments.end(), {"-f", Encoding.Muxer});
  Arguments.insert(Arguments.end(), Encoding.Muxing.begin(), Encoding.Muxing.end());
  Arguments.insert(Arguments.end(), {"-r", Rate, Output});
  return Arguments;
}
