// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "font/polychar.h"

namespace {

// Checks the glyph tables as data, without drawing: which bytes have a glyph, which table entry a
// lookup lands on, and where the segments lie. A glyph is a short list of segments on a small
// integer grid. The shape test walks through the letters, digits and special characters and uses
// the two geometry helpers to tell real strokes from single points.
bool OnSegment(int X, int Y, const TGlyphSegment& S) {
  // The cross product is 0 exactly when the point is on the endless line through both ends; the
  // box test then limits it to the segment. For two equal ends it is 0 everywhere, and the box
  // alone decides.
  const int Cross = (S.X2 - S.X1) * (Y - S.Y1) - (S.Y2 - S.Y1) * (X - S.X1);
  const bool Between =
      X >= std::min(S.X1, S.X2) && X <= std::max(S.X1, S.X2) && Y >= std::min(S.Y1, S.Y2) && Y <= std::max(S.Y1, S.Y2);
  return Cross == 0 && Between;
}

// A segment whose two ends are equal is a single point: a dot, or a filler for an unused place.
bool IsStroke(const TGlyphSegment& S) { return S.X1 != S.X2 || S.Y1 != S.Y2; }

// Every character with a glyph, as code page 1252 bytes.
std::string GlyphCharacters() {
  std::string All;
  for (char C = 'A'; C <= 'Z'; ++C) All += C;
  for (char C = 'a'; C <= 'z'; ++C) All += C;
  for (char C = '0'; C <= '9'; ++C) All += C;
  All += SpecialChars;
  return All;
}

}  // namespace

TEST(GlyphSet, SpecialCharsAreTheCodePage1252Bytes) {
  const unsigned char Expected[16] = {0xC5, 0xE5, 0xC4, 0xE4, 0xD6, 0xF6, 0x2C, 0x2E,
                                      0x3F, 0x21, 0x3A, 0x27, 0x2D, 0x3D, 0x2B, 0x2F};
  ASSERT_EQ(SpecialChars.size(), 16u);
  for (size_t I = 0; I < 16; ++I) {
    // Compared as unsigned, because where char is signed the byte 0xC5 is negative and would not
    // equal the table's value.
    EXPECT_EQ(static_cast<unsigned char>(SpecialChars[I]), Expected[I]) << I;
    EXPECT_EQ(SpecialIndex(static_cast<char>(Expected[I])), static_cast<int8_t>(I)) << I;
  }
}

TEST(GlyphSet, LooksUpEachRangeAndNothingElse) {
  // Comparing addresses proves which entry was found, not merely that its shape is the same.
  EXPECT_EQ(GlyphFor('A'), &UpperGlyphs[0]);
  EXPECT_EQ(GlyphFor('Z'), &UpperGlyphs[25]);
  EXPECT_EQ(GlyphFor('a'), &LowerGlyphs[0]);
  EXPECT_EQ(GlyphFor('z'), &LowerGlyphs[25]);
  EXPECT_EQ(GlyphFor('0'), &DigitGlyphs[0]);
  EXPECT_EQ(GlyphFor('9'), &DigitGlyphs[9]);
  EXPECT_EQ(GlyphFor('\xC5'), &SpecialGlyphs[0]);
  EXPECT_EQ(GlyphFor('/'), &SpecialGlyphs[15]);
  // Neighbours of the ranges, the space, controls and other accented letters have none.
  constexpr char Others[] = "@[`{ \t\x00\x7F\xFF\xE9\xC6\xDC\xA0;\"#()*";
  // The literal contains a zero byte, so its length comes from sizeof, less the closing zero;
  // built from the pointer alone, the view would stop early.
  for (char C : std::string_view(Others, sizeof(Others) - 1)) {
    EXPECT_EQ(GlyphFor(C), nullptr) << static_cast<int>(static_cast<unsigned char>(C));
    EXPECT_EQ(SpecialIndex(C), -1);
  }
}

TEST(GlyphSet, StaysOnItsGridAndItsFillersAddNoMarks) {
  const std::string Descenders = "gjpqy,";
  const std::string Dots = "ij\xC5\xE5.?!:";
  for (char C : GlyphCharacters()) {
    // Each listed character must have a glyph, as GlyphFor gives nullptr for the others.
    const TGlyph& G = *GlyphFor(C);
    const std::string Name(1, C);
    for (const TGlyphSegment& S : G.Segments) {
      for (const int8_t X : {S.X1, S.X2}) {
        EXPECT_TRUE(X >= 0 && X <= 2) << Name;
        // Column 2 is for the glyphs drawn with a narrower step: for "T" it is the right edge, for
        // "+" the middle of the width.
        if (X == 2) {
          EXPECT_TRUE(C == 'T' || C == '+') << Name;
        }
      }
      for (const int8_t Y : {S.Y1, S.Y2}) {
        // Row -1 is the top of a capital, 0 the reference line, 1 the base line and 2 the foot of
        // a descender.
        EXPECT_TRUE(Y >= -1 && Y <= 2) << Name;
        if (Y == 2) {
          EXPECT_NE(Descenders.find(C), std::string::npos) << Name;
        }
      }
    }
    for (const TGlyphSegment& Filler : G.Segments) {
      if (IsStroke(Filler)) continue;
      bool Inked = false;
      for (const TGlyphSegment& S : G.Segments) Inked = Inked || (IsStroke(S) && OnSegment(Filler.X1, Filler.Y1, S));
      const bool Dot = Dots.find(C) != std::string::npos;
      // A point must be hidden under a real stroke of its own glyph, unless the character is one
      // whose dots stand free.
      EXPECT_TRUE(Inked || Dot) << Name << " has a stray point at " << int(Filler.X1) << "," << int(Filler.Y1);
    }
  }
}

TEST(GlyphSet, AccentedLettersShareTheLowerCaseBody) {
  // Compares coordinates place by place, so the order of the segments counts too. Skip leaves out
  // one place; -1 leaves out none.
  auto Same = [](const TGlyph& A, const TGlyph& B, int Skip) {
    for (int I = 0; I < 5; ++I) {
      if (I == Skip) continue;
      const TGlyphSegment &P = A.Segments[I], &Q = B.Segments[I];
      if (P.X1 != Q.X1 || P.Y1 != Q.Y1 || P.X2 != Q.X2 || P.Y2 != Q.Y2) return false;
    }
    return true;
  };
  EXPECT_TRUE(Same(*GlyphFor('\xD6'), *GlyphFor('\xF6'), -1));  // O and o with diaeresis
  EXPECT_TRUE(Same(*GlyphFor('\xC5'), *GlyphFor('\xC4'), 3));   // A ring / A diaeresis: only the mark
  EXPECT_TRUE(Same(*GlyphFor('\xE5'), *GlyphFor('\xE4'), 4));   // a ring / a diaeresis: only the mark
  // Shows that the place skipped above really differs, so the two capitals do not share a mark.
  EXPECT_FALSE(Same(*GlyphFor('\xC5'), *GlyphFor('\xC4'), -1));
  // The capitals with marks keep to the body below the reference line, apart from the mark.
  for (char C : std::string_view("\xC5\xC4\xD6")) {
    for (int I = 0; I < 5; ++I) {
      const TGlyphSegment& S = GlyphFor(C)->Segments[I];
      // A segment lying wholly in row -1 is taken as the mark; the others may not rise above row
      // 0.
      if (S.Y1 == -1 && S.Y2 == -1) continue;
      EXPECT_GE(std::min(S.Y1, S.Y2), 0) << int(static_cast<unsigned char>(C));
    }
  }
}
