// SPDX-License-Identifier: MIT
#include "font/polychar.h"

#include "raster/dxtraktor.h"
#include "raster/extended.h"
#include "raster/integer_arithmetic.h"

namespace {

std::string_view Drawable(std::string_view S) { return S.substr(0, MaxStringLength); }

}  // namespace

void DrawChar(int32_t X, int32_t Y, char Ch, double Width, double Height, TPixel Colour, TPixel* Buffer) {
  const bool Plus = Ch == '+';
  // "+", "=" and "e" are stored at twice their height; "+" and "e" also sit lower.
  const double HS = (Plus || Ch == '=' || Ch == 'e') ? Height / 4 : Height / 2;
  const double WS = Ch == 'T' ? Width / 2 : Plus ? Width / 4 : Width;
  if (Plus || Ch == 'e') Y = WrapAdd(Y, RoundToInteger(HS));

  const TGlyph* Glyph = GlyphFor(Ch);
  if (Glyph == nullptr) return;
  for (const TGlyphSegment& S : Glyph->Segments) {
    Line(WrapAdd(X, RoundToInteger(S.X1 * WS)), WrapAdd(Y, RoundToInteger(S.Y1 * HS)),
         WrapAdd(X, RoundToInteger(S.X2 * WS)), WrapAdd(Y, RoundToInteger(S.Y2 * HS)), Buffer, Colour);
  }
}

// Offsets are formed in extended precision, as the original's floating-point unit did; for cells
// of a double width times a character count that is the exact product.
void DrawString(int32_t X, int32_t Y, std::string_view S, double Width, double Height, TPixel Colour, TPixel* Buffer) {
  S = Drawable(S);
  const Extended Cell = static_cast<Extended>(Width) * 2;
  for (size_t I = 0; I < S.size(); ++I)
    DrawChar(WrapAdd(X, RoundToInteger(static_cast<Extended>(I) * Cell)), Y, S[I], Width, Height, Colour, Buffer);
}

void DrawStringCentered(int32_t Y, std::string_view S, TPixel Colour, double Width, double Height, TPixel* Buffer) {
  S = Drawable(S);
  const Extended W = Width;
  const Extended Start = static_cast<Extended>(ViewWidth) / 2 - static_cast<Extended>(S.size()) * W;
  for (size_t I = 0; I < S.size(); ++I)
    DrawChar(RoundToInteger(Start + static_cast<Extended>(I) * W * 2), Y, S[I], Width, Height, Colour, Buffer);
}
