// SPDX-License-Identifier: MIT
// Where everything of our message box goes, in device pixels: the question's icon, the text
// (its lines, each wrapped at spaces to a readable width) and one row of buttons of equal width at
// the bottom right, the first on the left. A pure function of the content, the scale and the
// font's measures at that scale, so the layout is tested with a font of the tests' own. Every
// length of the design is in the desktop's units, times the scale, rounded: at 200% the box is
// twice as large as at 100%, and its text is, because the font was asked for twice the size.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "raster/display_surface.h"

// The font the box is drawn with, as laid out: lengths in device pixels.
struct TBoxFontMeasures {
  int32_t Ascent = 0;                              // from the top of a line to its baseline
  int32_t LineHeight = 0;                          // from one baseline to the next
  int32_t CapHeight = 0;                           // from the baseline to the top of a capital
  std::function<int32_t(std::string_view)> Width;  // the advance of a run of UTF-8 text
};

struct TBoxContent {
  std::string_view Text;                     // lines end at '\n'
  std::span<const std::string_view> Labels;  // the buttons, left to right
  bool Icon = false;                         // the question's mark beside the text
};

struct TPlacedText {
  std::string_view Text;  // a part of the content's text or of a label
  int32_t X = 0, Baseline = 0;
  friend bool operator==(const TPlacedText&, const TPlacedText&) = default;
};

struct TPlacedButton {
  TRect Face{};
  TPlacedText Label;
};

struct TBoxLayout {
  TSize Size{0, 0};
  std::vector<TPlacedText> Lines;
  bool HasIcon = false;
  TRect Icon{};  // the square the round icon fills
  std::vector<TPlacedButton> Buttons;
  int32_t Border = 1;     // a button's outline
  int32_t FocusRing = 2;  // the outline of the button that has the focus
};

// At least AtLeast in size: a window the system made larger keeps the text at the top left and the
// buttons at the bottom right.
TBoxLayout LayOutMessageBox(const TBoxContent& Content, double Scale, const TBoxFontMeasures& Font,
                            TSize AtLeast = {0, 0});

// The button whose face holds (X, Y), or -1.
int32_t ButtonAt(const TBoxLayout& Layout, int32_t X, int32_t Y);

// The content's text as lines no wider than MaxWidth: broken at '\n' (a '\r' before it dropped),
// then at the last space that fits (the space itself dropped), a word wider than the whole width
// between characters. Empty lines stay.
std::vector<std::string_view> WrapBoxText(std::string_view Text, int32_t MaxWidth,
                                          const std::function<int32_t(std::string_view)>& Width);
