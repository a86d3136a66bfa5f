// SPDX-License-Identifier: MIT
// velkor-icon: the packages' icon (icon_picture.h) as a 256 x 256 PNG.
// Usage: velkor-icon OUT.png   (exit code 0 when written, 1 when not, 2 on bad usage)
#include <cstdio>
#include <string>

#include "tools/capture/png_writer.h"
#include "tools/icon/icon_picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velkor-icon OUT.png\n", stderr);
    return 2;
  }
  std::string Error;
  if (!WritePng(argv[1], IconPicture(), Error)) {
    std::fprintf(stderr, "velkor-icon: %s\n", Error.c_str());
    return 1;
  }
  return 0;
}
