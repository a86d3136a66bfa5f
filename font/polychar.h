// SPDX-License-Identifier: MIT
// polychar: draws characters and strings of the vector font (glyph_tables.h) with single-pixel
// lines, at any width and height (fractional, zero or negative: a negative height mirrors the glyph
// about its reference line). Text is 8-bit code page 1252; a byte without a glyph draws nothing but
// still takes its cell in a string. Nothing is clipped: callers keep every stroke inside the view.
// Strings are drawn up to MaxStringLength characters; the rest is ignored (the character counter of
// the design is one byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "font/glyph_tables.h"
#include "raster/traktor.h"
#include "raster/view_size.h"

inline constexpr size_t MaxStringLength = 255;

// Position 0..15 of Ch in SpecialChars, or -1.
constexpr int8_t SpecialIndex(char Ch) {
  for (size_t Index = 0; Index < SpecialChars.size(); ++Index)
    if (static_cast<unsigned char>(SpecialChars[Index]) == static_cast<unsigned char>(Ch))
      return static_cast<int8_t>(Index);
  return -1;
}

// Whether Ch has a glyph; free of pointers so that it folds at compile time in every build.
constexpr bool HasGlyph(char Ch) {
  const unsigned char Code = static_cast<unsigned char>(Ch);
  return (Code >= '0' && Code <= '9') || (Code >= 'A' && Code <= 'Z') || (Code >= 'a' && Code <= 'z') ||
         SpecialIndex(Ch) >= 0;
}

// The glyph of Ch, or nullptr for a byte that has none.
constexpr const TGlyph* GlyphFor(char Ch) {
  const unsigned char Code = static_cast<unsigned char>(Ch);
  if (Code >= '0' && Code <= '9') return &DigitGlyphs[Code - '0'];
  if (Code >= 'A' && Code <= 'Z') return &UpperGlyphs[Code - 'A'];
  if (Code >= 'a' && Code <= 'z') return &LowerGlyphs[Code - 'a'];
  const int8_t Index = SpecialIndex(Ch);
  return Index < 0 ? nullptr : &SpecialGlyphs[static_cast<size_t>(Index)];
}

// (X, Y) is the left end of the glyph's reference line; a capital spans Y - Height / 2 to
// Y + Height / 2 and X to X + Width.
void DrawChar(int32_t X, int32_t Y, char Ch, double Width, double Height, TPixel Colour, TPixel* Buffer);

// Character i (from 0) at X + Round(i * 2 * Width), each offset rounded by itself.
void DrawString(int32_t X, int32_t Y, std::string_view S, double Width, double Height, TPixel Colour, TPixel* Buffer);

// The cells of S (2 * Width each) centred on the view's middle, x = ViewWidth / 2 (the designed
// view: a headless run has no display state to read it from). Unlike DrawString's, the colour comes
// before the sizes.
void DrawStringCentered(int32_t Y, std::string_view S, TPixel Colour, double Width, double Height, TPixel* Buffer);
