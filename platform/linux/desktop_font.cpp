// SPDX-License-Identifier: MIT
#include "platform/linux/desktop_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "platform/linux/runtime_library.h"

namespace {

// What the font needs of fontconfig and FreeType, found in the libraries' stable sonames (the same
// on every distribution for fifteen years) and kept for the life of the process.
struct TLibraries {
  // decltype takes the signature from the library's header without linking against the function.
  decltype(&FcNameParse) NameParse = nullptr;
  decltype(&FcPatternAddDouble) PatternAddDouble = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternGetInteger) PatternGetInteger = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FT_Init_FreeType) InitFreeType = nullptr;
  decltype(&FT_Done_FreeType) DoneFreeType = nullptr;
  decltype(&FT_New_Face) NewFace = nullptr;
  decltype(&FT_Done_Face) DoneFace = nullptr;
  decltype(&FT_Set_Pixel_Sizes) SetPixelSizes = nullptr;
  decltype(&FT_Get_Char_Index) GetCharIndex = nullptr;
  decltype(&FT_Load_Glyph) LoadGlyph = nullptr;
  decltype(&FT_Render_Glyph) RenderGlyph = nullptr;
  decltype(&FT_Get_Kerning) GetKerning = nullptr;
  std::string Missing;  // why they cannot be used; empty when they can
};

TLibraries LoadLibraries() {
  TLibraries L;
  TRuntimeLibrary Fc("libfontconfig.so.1");
  Fc.Find("FcNameParse", L.NameParse);
  Fc.Find("FcPatternAddDouble", L.PatternAddDouble);
  Fc.Find("FcConfigSubstitute", L.ConfigSubstitute);
  Fc.Find("FcDefaultSubstitute", L.DefaultSubstitute);
  Fc.Find("FcFontMatch", L.FontMatch);
  Fc.Find("FcPatternGetString", L.PatternGetString);
  Fc.Find("FcPatternGetInteger", L.PatternGetInteger);
  Fc.Find("FcPatternDestroy", L.PatternDestroy);
  TRuntimeLibrary Ft("libfreetype.so.6");
  Ft.Find("FT_Init_FreeType", L.InitFreeType);
  Ft.Find("FT_Done_FreeType", L.DoneFreeType);
  Ft.Find("FT_New_Face", L.NewFace);
  Ft.Find("FT_Done_Face", L.DoneFace);
  Ft.Find("FT_Set_Pixel_Sizes", L.SetPixelSizes);
  Ft.Find("FT_Get_Char_Index", L.GetCharIndex);
  Ft.Find("FT_Load_Glyph", L.LoadGlyph);
  Ft.Find("FT_Render_Glyph", L.RenderGlyph);
  Ft.Find("FT_Get_Kerning", L.GetKerning);
  // Fontconfig's reason comes first; FreeType's is kept only when fontconfig has none.
  L.Missing = !Fc.Missing().empty() ? Fc.Missing() : Ft.Missing();
  return L;
}

const TLibraries& Libraries() {
  // Initialised once, at the first call, so a failed load is remembered and not tried again.
  static const TLibraries Loaded = LoadLibraries();
  return Loaded;
}

// The file and face index of the desktop's sans-serif at PixelSize, as the user's configuration
// resolves it; empty when there is none.
std::string MatchFace(const TLibraries& L, int32_t PixelSize, int& Index) {
  FcPattern* Asked = L.NameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!Asked) return {};
  // The size goes in before the substitutions, so that configuration rules depending on it can
  // apply.
  L.PatternAddDouble(Asked, FC_PIXEL_SIZE, PixelSize);
  // Fontconfig requires both substitutions before a match; the null configuration means the
  // current one.
  L.ConfigSubstitute(nullptr, Asked, FcMatchPattern);
  L.DefaultSubstitute(Asked);
  FcResult Result = FcResultNoMatch;
  FcPattern* Found = L.FontMatch(nullptr, Asked, &Result);
  // Freed before the result is tested, so neither path leaks it.
  L.PatternDestroy(Asked);
  if (!Found) return {};
  std::string File;
  FcChar8* Name = nullptr;
  // The string belongs to the pattern, so it is copied into File before Found is destroyed.
  if (L.PatternGetString(Found, FC_FILE, 0, &Name) == FcResultMatch && Name) File = reinterpret_cast<char*>(Name);
  // The index picks a face within a collection file; without one the first face is taken.
  if (L.PatternGetInteger(Found, FC_INDEX, 0, &Index) != FcResultMatch) Index = 0;
  L.PatternDestroy(Found);
  return File;
}

// The next character of UTF-8 Text from I on; U+FFFD for a byte that starts none.
char32_t NextCodePoint(std::string_view Text, size_t& I) {
  const auto Byte = [&](size_t At) { return static_cast<unsigned char>(Text[At]); };
  const unsigned char Lead = Byte(I++);
  if (Lead < 0x80) return Lead;
  const int Follow = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : -1;
  if (Follow < 0 || Lead > 0xF4) return U'\uFFFD';
  // The mask strips the length bits from the lead. For the bytes C3 A9, Follow is 1 and the mask
  // 0x1F, leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  char32_t Code = Lead & (0x3F >> Follow);
  for (int K = 0; K < Follow; ++K) {
    // The offending byte is not consumed, so the next call reads it as a possible lead.
    if (I >= Text.size() || (Byte(I) & 0xC0) != 0x80) return U'\uFFFD';
    Code = (Code << 6) | (Byte(I++) & 0x3F);
  }
  return Code;
}

// Light hinting, to match the FT_RENDER_MODE_LIGHT that Lay renders with.
constexpr FT_Int32 LoadFlags = FT_LOAD_TARGET_LIGHT;

// Rounds 64ths of a pixel to the nearest whole one: 95 gives 1, 96 (one and a half) gives 2.
int32_t Pixels26Dot6(FT_Pos Value) { return static_cast<int32_t>((Value + 32) >> 6); }

}  // namespace

struct TDesktopFont::TFace {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  // The face goes first, because closing the library would destroy it too. The null tests cover a
  // Load that stopped halfway.
  ~TFace() {
    if (Face) Libraries().DoneFace(Face);
    if (Library) Libraries().DoneFreeType(Library);
  }

  // Calls Glyph(slot, pen position in 26.6 pixels) for each character of Text, loaded (and
  // rendered, with Render) at its place on the line; returns the line's advance in 26.6 pixels.
  template <class TGlyph>
  FT_Pos Lay(std::string_view Text, bool Render, TGlyph&& Glyph) const {
    const TLibraries& L = Libraries();
    FT_Pos Pen = 0;
    FT_UInt Previous = 0;
    for (size_t I = 0; I < Text.size();) {
      // A character the face lacks gives index 0, which loads the face's missing-glyph shape.
      const FT_UInt Index = L.GetCharIndex(Face, NextCodePoint(Text, I));
      // Index 0 on either side, or the start of the line, means there is no pair to kern.
      if (Previous && Index && FT_HAS_KERNING(Face)) {
        FT_Vector Kerning{};
        if (L.GetKerning(Face, Previous, Index, FT_KERNING_DEFAULT, &Kerning) == 0) Pen += Kerning.x;
      }
      Previous = Index;
      // A glyph that fails to load or render is skipped without an advance, but it still counts as
      // Previous for the next pair.
      if (L.LoadGlyph(Face, Index, LoadFlags) != 0) continue;
      if (Render && L.RenderGlyph(Face->glyph, FT_RENDER_MODE_LIGHT) != 0) continue;
      // The face has a single slot, overwritten by the next load, so the callback must use it
      // before returning.
      Glyph(Face->glyph, Pen);
      Pen += Face->glyph->advance.x;
    }
    return Pen;
  }
};

std::unique_ptr<TDesktopFont> TDesktopFont::Load(int32_t PixelSize, std::string& Reason) {
  const TLibraries& L = Libraries();
  if (!L.Missing.empty()) {
    Reason = "the desktop's fonts cannot be read: " + L.Missing;
    return nullptr;
  }
  int Index = 0;
  const std::string File = MatchFace(L, PixelSize, Index);
  if (File.empty()) {
    Reason = "fontconfig knows no sans-serif face";
    return nullptr;
  }
  // Owned from here on, so the early return below releases whatever had been opened.
  auto Face = std::make_unique<TFace>();
  // The order matters: each call uses the handle made by the one before, and || stops at the first
  // failure. Width 0 tells FreeType to use the height for both.
  if (L.InitFreeType(&Face->Library) != 0 || L.NewFace(Face->Library, File.c_str(), Index, &Face->Face) != 0 ||
      L.SetPixelSizes(Face->Face, 0, static_cast<FT_UInt>(PixelSize)) != 0) {
    Reason = "FreeType cannot read the face " + File;
    return nullptr;
  }
  return std::unique_ptr<TDesktopFont>(new TDesktopFont(std::move(Face)));
}

TDesktopFont::TDesktopFont(std::unique_ptr<TFace> Face) : Face_(std::move(Face)) {}

// Defined where TFace is complete, as unique_ptr needs to delete it.
TDesktopFont::~TDesktopFont() = default;

int32_t TDesktopFont::Width(std::string_view Text) const {
  // Rounded once, over the whole line, so the error does not grow with each glyph.
  return Pixels26Dot6(Face_->Lay(Text, false, [](FT_GlyphSlot, FT_Pos) {}));
}

TBoxFontMeasures TDesktopFont::Measures() const {
  const FT_Size_Metrics& Metrics = Face_->Face->size->metrics;
  TBoxFontMeasures Measures;
  // Rounds up so that no part of a pixel is cut off: 833 (just over 13 pixels) gives 14.
  Measures.Ascent = static_cast<int32_t>((Metrics.ascender + 63) >> 6);
  Measures.LineHeight = static_cast<int32_t>((Metrics.height + 63) >> 6);
  // The cap height is how far an H rises above the baseline. If it cannot be loaded, the callback
  // does not run and CapHeight keeps its initial value.
  Face_->Lay("H", false,
             [&](FT_GlyphSlot Slot, FT_Pos) { Measures.CapHeight = Pixels26Dot6(Slot->metrics.horiBearingY); });
  // Captures this, so the measures must not be used after the font is gone.
  Measures.Width = [this](std::string_view Text) { return Width(Text); };
  return Measures;
}

void TDesktopFont::Draw(std::string_view Text, int32_t X, int32_t Baseline, uint32_t Colour, TBoxCanvas& Canvas) const {
  Face_->Lay(Text, true, [&](FT_GlyphSlot Slot, FT_Pos Pen) {
    const FT_Bitmap& Bitmap = Slot->bitmap;
    // Leaves only the callback: the glyph is not drawn, but Lay still advances the pen past it.
    if (Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    // bitmap_top counts upward from the baseline while canvas rows count downward: with Baseline
    // 20 and bitmap_top 9, the first row is 11.
    const int32_t Left = X + Pixels26Dot6(Pen) + Slot->bitmap_left, Top = Baseline - Slot->bitmap_top;
    // Rows are pitch bytes apart, which may differ from width; each byte is the pixel's coverage,
    // handed to Blend.
    for (unsigned Row = 0; Row < Bitmap.rows; ++Row)
      for (unsigned Column = 0; Column < Bitmap.width; ++Column)
        Canvas.Blend(Left + static_cast<int32_t>(Column), Top + static_cast<int32_t>(Row), Colour,
                     Bitmap.buffer[static_cast<ptrdiff_t>(Row) * Bitmap.pitch + Column]);
  });
}
