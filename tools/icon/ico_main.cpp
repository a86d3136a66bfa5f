// SPDX-License-Identifier: MIT
// velkor-ico: the Windows program's icon (icon_picture.h) as an icon file, for its resources.
// Usage: velkor-ico OUT.ico   (exit code 0 when written, 1 when not, 2 on bad usage)
#include <cstdio>
#include <string>

#include "tools/icon/ico_writer.h"
#include "tools/icon/icon_picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velkor-ico OUT.ico\n", stderr);
    return 2;
  }
  std::string Error;
  if (!WriteIco(argv[1], IconPicture(), Error)) {
    std::fprintf(stderr, "velkor-ico: %s\n", Error.c_str());
    return 1;
  }
  return 0;
}
