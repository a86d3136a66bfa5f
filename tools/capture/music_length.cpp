#include "tools/capture/music_length.h"

bool ReadMusicLengthMs(const std::string& Path, int64_t& LengthMs, std::string& Error) {
  (void)LengthMs;
  Error = "cannot read the length of " + Path + ": no MP3 decoder in this build";
  return false;
}
