// SPDX-License-Identifier: MIT
// The video formats velkor-capture writes: for each codec (--codec) the ffmpeg encoder and its
// settings, the containers that hold it (chosen by the output's extension) and the sound each of
// them expects; the encoders ffmpeg must list for them, and its arguments for one. Pure data and
// checks: nothing here runs ffmpeg; a refusal is false with a one-line reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TVideoEncoding {
  std::string Codec;                // as --codec names it
  std::vector<std::string> Video;   // ffmpeg's output options for the picture
  std::vector<std::string> Audio;   // and for the sound
  std::string Muxer;                // ffmpeg's -f
  std::vector<std::string> Muxing;  // the container's own options
  std::string VideoEncoder, AudioEncoder;
};

// The encoding of Codec (h264, ffv1, x264rgb, utvideo, prores) in the container Output's name
// ends with; false with a one-line reason for an unknown codec, a container that cannot hold it,
// or --chroma 444 with a codec other than h264.
bool ChooseEncoding(std::string_view Codec, bool Chroma444, const std::string& Output, TVideoEncoding& Encoding,
                    std::string& Error);

// Whether ffmpeg's list of encoders (the output of "ffmpeg -encoders") names Encoder.
bool HasEncoder(std::string_view Listing, std::string_view Encoder);
// Whether the listing names the encoders of Encoding (the sound's only With Sound); false with the
// one that is missing and where to get it.
bool CheckEncoders(std::string_view Listing, const TVideoEncoding& Encoding, bool Sound, std::string& Error);

// ffmpeg's arguments for Encoding: pictures of Width x Height from standard input at the frame
// rate, the sound (With Sound) from descriptor 3 as the music's samples, into Output.
std::vector<std::string> VideoArguments(const TVideoEncoding& Encoding, int32_t Width, int32_t Height, bool Sound,
                                        const std::string& Output);
