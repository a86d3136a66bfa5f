// SPDX-License-Identifier: MIT
// velkor-manual FORMAT TEMPLATE OUT: the program's manual page (man) or README (text) from a
// template and the program's own table of options, at build time.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/options.h"
#include "tools/manual/manual_text.h"

int main(int argc, char** argv) {
  const std::string Format = argc == 4 ? argv[1] : "";
  if (Format != "man" && Format != "text") {
    std::fputs("Usage: velkor-manual man|text TEMPLATE OUT\n", stderr);
    return 2;
  }
  // Binary, so that the template's own line ends (CRLF in the Windows README) carry over.
  std::ifstream In(argv[2], std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "velkor-manual: cannot read %s\n", argv[2]);
    return 1;
  }
  const std::string Template((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  std::string Filled, Error;
  if (!FillTemplate(Template, Format == "man" ? TManualFormat::Troff : TManualFormat::Text, ProgramUsage,
                    OptionTexts(ProgramOptions()), Filled, Error)) {
    std::fprintf(stderr, "velkor-manual: %s: %s\n", argv[2], Error.c_str());
    return 1;
  }
  std::ofstream Out(argv[3], std::ios::binary);
  const bool Made = Out.is_open();
  Out << Filled;
  Out.close();
  if (!Out) {
    std::fprintf(stderr, "velkor-manual: cannot write %s\n", argv[3]);
    // A page cut short goes; what could not be opened (a folder, say) was never ours.
    if (Made) std::remove(argv[3]);
    return 1;
  }
  return 0;
}
