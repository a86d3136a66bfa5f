/*
 * Widens the decoder's 32-bit length to 64 bits and makes sure a failure's reason names the file.
 */
#include "tools/capture/music_length.h"

#include "music/mp3_decoder.h"

bool ReadMusicLengthMs(const std::string& Path, int64_t& LengthMs, std::string& Error) {
  int32_t Length = 0;
  if (!MusicLengthMs(Path, Length, Error)) {
    if (Error.find(Path) == std::string::npos) Error = "cannot decode " + Path + ": " + Error;
    return false;
  }
  LengthMs = Length;
  return true;
}
