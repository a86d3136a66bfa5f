// SPDX-License-Identifier: MIT
// Music files for the tests, made here and by our tools: MP3s encoded by sox and lame, and the
// ID3 tag that a file may start with. Fixtures that need sox and lame come back empty where those
// are missing.
#pragma once

#include <cstddef>
#include <string>

// An ID3v2.3 tag holding one picture of PictureBytes whose bytes look like MPEG frame headers, so
// that a decoder that does not skip the tag as a whole finds false frames in it.
std::string Id3TagWithPicture(size_t PictureBytes);

// Encodes Seconds of a tone (sox's Format, e.g. "-r 44100 -c 2") with lame's LameOptions into
// Mp3Path; false when sox or lame is missing or fails.
bool MakeMp3(const std::string& Mp3Path, const std::string& Format, double Seconds, const std::string& LameOptions);
