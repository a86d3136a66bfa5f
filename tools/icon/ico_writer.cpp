// SPDX-License-Identifier: MIT
#include "tools/icon/ico_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& Bytes, uint32_t Value) {
  Bytes.push_back(static_cast<uint8_t>(Value));
  Bytes.push_back(static_cast<uint8_t>(Value >> 8));
}

void Put32(std::vector<uint8_t>& Bytes, uint32_t Value) {
  Put16(Bytes, Value & 0xFFFF);
  Put16(Bytes, Value >> 16);
}

}  // namespace

std::vector<uint8_t> IcoBytes(const TMemorySurface& Picture) {
  const auto Width = static_cast<uint32_t>(Picture.Width()), Height = static_cast<uint32_t>(Picture.Height());
  constexpr uint32_t DirectorySize = 6 + 16, InfoSize = 40;
  // The AND mask: one bit a pixel, rows padded to 4 bytes, all clear (every pixel opaque).
  const uint32_t MaskRow = (Width + 31) / 32 * 4;
  const uint32_t ImageSize = InfoSize + Width * Height * 4 + MaskRow * Height;
  std::vector<uint8_t> Bytes;
  Bytes.reserve(DirectorySize + ImageSize);
  Put16(Bytes, 0);                               // reserved
  Put16(Bytes, 1);                               // an icon
  Put16(Bytes, 1);                               // one image
  Bytes.push_back(static_cast<uint8_t>(Width));  // 0 stands for 256
  Bytes.push_back(static_cast<uint8_t>(Height));
  Bytes.push_back(0);  // no palette
  Bytes.push_back(0);
  Put16(Bytes, 1);   // colour planes
  Put16(Bytes, 32);  // bits per pixel
  Put32(Bytes, ImageSize);
  Put32(Bytes, DirectorySize);
  // BITMAPINFOHEADER: the height counts the colour rows and the mask's.
  Put32(Bytes, InfoSize);
  Put32(Bytes, Width);
  Put32(Bytes, Height * 2);
  Put16(Bytes, 1);
  Put16(Bytes, 32);
  for (int Field = 0; Field < 6; ++Field) Put32(Bytes, 0);  // uncompressed; sizes and palette unused
  // Rows bottom-up, each pixel B, G, R, A: our 00RRGGBB word in little-endian order, made opaque.
  for (int32_t Y = Picture.Height() - 1; Y >= 0; --Y)
    for (int32_t X = 0; X < Picture.Width(); ++X) Put32(Bytes, Picture.Row(Y)[X] | 0xFF000000u);
  Bytes.insert(Bytes.end(), static_cast<size_t>(MaskRow) * Height, 0);
  return Bytes;
}

bool WriteIco(const std::string& Path, const TMemorySurface& Picture, std::string& Error) {
  const std::vector<uint8_t> Bytes = IcoBytes(Picture);
  std::FILE* File = std::fopen(Path.c_str(), "wb");
  if (!File) {
    Error = Path + ": " + std::strerror(errno);
    return false;
  }
  const bool Written = std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size();
  if (std::fclose(File) != 0 || !Written) {
    Error = Path + ": cannot write the icon";
    std::remove(Path.c_str());
    return false;
  }
  return true;
}
