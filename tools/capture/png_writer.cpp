// SPDX-License-Identifier: MIT
#include "tools/capture/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/frame_export.h"

namespace {

// libpng reports errors by longjmp; keep everything that needs a destructor outside that scope.
bool Encode(FILE* File, const TMemorySurface& Frame, std::vector<uint8_t>& Row) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!Png) return false;
  png_infop Info = png_create_info_struct(Png);
  if (!Info || setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_init_io(Png, File);
  // Frames are mostly black with thin lines: fast filtering and compression are nearly as small.
  png_set_compression_level(Png, 1);
  png_set_filter(Png, 0, PNG_FILTER_SUB);
  png_set_IHDR(Png, Info, static_cast<png_uint_32>(Frame.Width()), static_cast<png_uint_32>(Frame.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  for (int32_t Y = 0; Y < Frame.Height(); ++Y) {
    PixelsToRGB(Frame.Row(Y), Frame.Width(), Row.data());
    png_write_row(Png, Row.data());
  }
  png_write_end(Png, nullptr);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

}  // namespace

bool WritePng(const std::string& Path, const TMemorySurface& Frame, std::string& Error) {
  const std::string Temporary = Path + ".part";
  FILE* File = std::fopen(Temporary.c_str(), "wb");
  if (!File) {
    Error = "cannot write " + Temporary + ": " + std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> Row(static_cast<size_t>(Frame.Width()) * 3);
  // The first failing step's reason is the one worth telling (a full disk shows at the encoder's
  // write or at the close, whichever flushes).
  const bool Encoded = Encode(File, Frame, Row);
  int Reason = Encoded ? 0 : errno;
  const bool Closed = std::fclose(File) == 0;
  if (!Closed && Reason == 0) Reason = errno;
  const bool Renamed = Encoded && Closed && std::rename(Temporary.c_str(), Path.c_str()) == 0;
  if (Encoded && Closed && !Renamed) Reason = errno;
  if (!Renamed) {
    Error = "cannot write " + Path + (Reason != 0 ? std::string(": ") + std::strerror(Reason) : "");
    std::remove(Temporary.c_str());
    return false;
  }
  return true;
}
