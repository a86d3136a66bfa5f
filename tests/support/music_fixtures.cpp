// SPDX-License-Identifier: MIT
#include "tests/support/music_fixtures.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

std::string Id3TagWithPicture(size_t PictureBytes) {
  const std::string_view Header("\xff\xfb\x90\x64", 4);
  std::string Body("\0image/jpeg\0\x03\0", 14);
  while (Body.size() < 14 + PictureBytes) Body += Header;
  const auto BigEndian = [](uint32_t Value, int Bits) {
    std::string Out;
    for (int Shift = 3 * Bits; Shift >= 0; Shift -= Bits)
      Out += static_cast<char>((Value >> Shift) & ((1u << Bits) - 1));
    return Out;
  };
  std::string Frame = "APIC" + BigEndian(static_cast<uint32_t>(Body.size()), 8) + std::string(2, '\0') + Body;
  Frame.append(4096, '\0');
  // The tag's own size is "syncsafe": 7 bits in each byte.
  return std::string("ID3\x03\x00\x00", 6) + BigEndian(static_cast<uint32_t>(Frame.size()), 7) + Frame;
}

bool MakeMp3(const std::string& Mp3Path, const std::string& Format, double Seconds, const std::string& LameOptions) {
  if (std::system("command -v sox >/dev/null && command -v lame >/dev/null") != 0) return false;
  const std::string Wav = Mp3Path + ".wav";
  // Three tones in a row, so that a shift or a lost stretch would show in the samples.
  const std::string Third = std::to_string(Seconds / 3);
  const std::string Command = "sox -n " + Format + " '" + Wav + "' synth " + Third + " sine 440 : synth " + Third +
                              " sine 660 : synth " + Third + " sine 880 gain -9 2>/dev/null && lame --quiet " +
                              LameOptions + " '" + Wav + "' '" + Mp3Path + "' && rm -f '" + Wav + "'";
  return std::system(Command.c_str()) == 0;
}
