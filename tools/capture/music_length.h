// The exact length of an MP3 file in milliseconds, decoded with the media player's decoder.
#pragma once

#include <cstdint>
#include <string>

bool ReadMusicLengthMs(const std::string& Path, int64_t& LengthMs, std::string& Error);
