// SPDX-License-Identifier: MIT
#include "tools/capture/png_writer.h"

#include <png.h>

#include "frame/frame_export.h"
#include "tools/capture/whole_file.h"

namespace {

// Encodes a frame as PNG with libpng into a byte vector, which can then be saved as a file.
// EncodePng clears the vector and owns the row buffer, Encode makes the libpng calls, and libpng
// hands its output to Append, which finds the vector through the io pointer. WritePng encodes
// everything before it calls WriteWholeFile, so a failed encoding never reaches the disk.
void Append(png_structp Png, png_bytep Data, size_t Bytes) {
  auto& Out = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
  Out.insert(Out.end(), Data, Data + Bytes);
}

// Memory needs no flushing, but with a null function here libpng would use its own, which takes
// the io pointer for a FILE.
void Flush(png_structp) {}

// libpng reports errors by longjmp; keep everything that needs a destructor outside that scope.
bool Encode(const TMemorySurface& Frame, std::vector<uint8_t>& Row, std::vector<uint8_t>& Out) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!Png) return false;
  png_infop Info = png_create_info_struct(Png);
  // An error in a later libpng call returns here with a non-zero value, so this one branch frees
  // both structs for every failure.
  if (!Info || setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_set_write_fn(Png, &Out, Append, Flush);
  // Frames are mostly black with thin lines: fast filtering and compression are nearly as small.
  png_set_compression_level(Png, 1);
  // Each byte is stored as its difference from the same channel of the pixel to the left, so a run
  // of one colour becomes zeros.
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

// After a failure Out may hold the bytes produced before the error, so use it only when this
// returns true.
bool EncodePng(const TMemorySurface& Frame, std::vector<uint8_t>& Out) {
  Out.clear();
  std::vector<uint8_t> Row(static_cast<size_t>(Frame.Width()) * 3);
  return Encode(Frame, Row, Out);
}

bool WritePng(const std::string& Path, const TMemorySurface& Frame, std::string& Error) {
  std::vector<uint8_t> Bytes;
  if (!EncodePng(Frame, Bytes)) {
    Error = "cannot write " + Path + ": the PNG encoder failed";
    return false;
  }
  return WriteWholeFile(Path, Bytes.data(), Bytes.size(), Error);
}
