// SPDX-License-Identifier: MIT
#include "platform/linux/x11_resources.h"

#include <gtest/gtest.h>

// The desktop's resources as the root window holds them, with the lines around Xft.dpi: read as X
// clients read them, wildcards and all.
TEST(X11Resources, ReadsXftDpiAsXClientsDo) {
  struct TCase {
    const char* Resources;
    double Dpi;
  };
  const TCase Cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120", 120},  // the last line needs no newline
      {"Xft.dpi:\t96\r\n", 96},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // xrdb -merge: the later one counts
      {"*dpi:\t192\n", 192},                   // a pattern that names it
      {"Xft*dpi:\t168\n", 168},
      {" Xft.dpi:\t192\n", 192},
      {"! Xft.dpi:\t192\nXft.dpi:\t108\n", 108},  // a comment
      {"Xft.dpi:\t192\nXft.dpi:\tlarge\n", 0},
      {"", 0},
      {"Xft.antialias:\t1\n", 0},
      {"Xft.dpix:\t192\n", 0},
      {"Other.dpi:\t192\n", 0},
      {"Xft.dpi:\t0\n", 0},
      {"Xft.dpi:\t-192\n", 0},
      {"Xft.dpi:\t192 dots\n", 0},
  };
  for (const TCase& C : Cases) EXPECT_EQ(XftDpiOf(C.Resources), C.Dpi) << C.Resources;
}
