// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "font/polychar.h"
#include "tests/support/canvas.h"

namespace {

// Draws characters and strings on a test canvas and compares the exact set of inked pixels with a
// reference. DrawChar is checked first, against strokes worked out by hand; some string tests then
// build their reference from single DrawChar calls. Y is the reference line, halfway up a capital.
// A character's cell is two widths wide while its strokes span at most one, so the right half of a
// cell stays empty.
constexpr TPixel Ink = 0x00FF8040u;  // asymmetric, so a channel swap cannot pass

// The pixels of axis-aligned strokes, given as x1, y1, x2, y2.
TPoints Strokes(std::initializer_list<std::array<int32_t, 4>> Lines) {
  // A set of points, so a pixel shared by two crossing strokes counts once, just as it does on the
  // canvas.
  TPoints Points;
  for (const auto& L : Lines) {
    // The loops below fill the whole rectangle between the two ends, so a slanting stroke would
    // come out as a solid block.
    EXPECT_TRUE(L[0] == L[2] || L[1] == L[3]) << "only axis-aligned strokes here";
    // Both ends belong to the stroke and may come in either order; equal ends, as in {115, 580,
    // 115, 580}, give one pixel.
    for (int32_t X = std::min(L[0], L[2]); X <= std::max(L[0], L[2]); ++X)
      for (int32_t Y = std::min(L[1], L[3]); Y <= std::max(L[1], L[3]); ++Y) Points.insert({X, Y});
  }
  return Points;
}

// Returns the pixels that one character changes on a fresh canvas. Ink is not 0, so a stored pixel
// cannot be mistaken for the background.
TPoints CharPixels(char Ch, int32_t X, int32_t Y, double Width, double Height) {
  TTestCanvas Canvas;
  DrawChar(X, Y, Ch, Width, Height, Ink, Canvas.Buffer);
  EXPECT_TRUE(Canvas.GuardIntact());
  TPoints Drawn = Canvas.PixelsNot(0);
  for (auto [PX, PY] : Drawn) EXPECT_EQ(Canvas.At(PX, PY), Ink) << "only the colour given is stored";
  return Drawn;
}

// One character at left edge X and reference line Y. Expected is the full set of pixels, so a
// surplus pixel fails just as a missing one does.
struct TCharCase {
  const char* Name;
  char Ch;
  int32_t X, Y;
  double Width, Height;
  TPoints Expected;
};

}  // namespace

TEST(DrawChar, DrawsTheWorkedExamplesPixelForPixel) {
  // One vertical grid step is half the height: 10 at height 20, so capitals run from 560 to 580
  // around 570. For "e" the step is halved to 5 and the glyph moved down by 5, which gives 570 to
  // 580. Across, "T" has a step of 15 / 2 = 7.5, so its stem is at 108; "+" has 15 / 4 = 3.75, so
  // its stem is at 104.
  const TCharCase Cases[] = {
      {"A", 'A', 100, 570, 15, 20,
       Strokes({{100, 560, 100, 580}, {115, 560, 115, 580}, {100, 560, 115, 560}, {100, 570, 115, 570}})},
      {"e half height and lowered", 'e', 100, 570, 15, 20,
       Strokes({{100, 570, 100, 580},
                {100, 570, 115, 570},
                {115, 570, 115, 575},
                {100, 575, 115, 575},
                {100, 580, 115, 580}})},
      {"T half width", 'T', 100, 570, 15, 20, Strokes({{108, 560, 108, 580}, {100, 560, 115, 560}})},
      {"+ quarter width, half height, lowered", '+', 100, 570, 15, 20,
       Strokes({{100, 575, 108, 575}, {104, 570, 104, 580}})},
      {"= half height, not lowered", '=', 100, 570, 15, 20, Strokes({{100, 570, 115, 570}, {100, 575, 115, 575}})},
      {"E keeps the full height", 'E', 100, 570, 15, 20,
       Strokes({{100, 560, 100, 580}, {100, 560, 115, 560}, {100, 570, 115, 570}, {100, 580, 115, 580}})},
      {"t is not T", 't', 100, 570, 15, 20,
       Strokes({{100, 560, 100, 580}, {100, 580, 115, 580}, {100, 570, 115, 570}})},
      {"dot at the right edge of the base line", '.', 100, 570, 15, 20, Strokes({{115, 580, 115, 580}})},
      {"descender of p", 'p', 50, 100, 10, 20,
       Strokes({{50, 100, 50, 120}, {50, 100, 60, 100}, {60, 100, 60, 110}, {50, 110, 60, 110}})},
      // Negative height mirrors about the reference line: descenders point up, "e" moves up.
      {"g mirrored", 'g', 100, 300, 10, -20,
       Strokes({{100, 300, 100, 290},
                {100, 290, 110, 290},
                {110, 300, 110, 280},
                {100, 300, 110, 300},
                {100, 280, 110, 280}})},
      {"e mirrored and raised", 'e', 100, 570, 15, -20,
       Strokes({{100, 560, 100, 570},
                {100, 570, 115, 570},
                {115, 565, 115, 570},
                {100, 565, 115, 565},
                {100, 560, 115, 560}})},
      // Height 15: y scale 7.5, ties go to even: -8, 8 and 15; capitals are 17 rows tall.
      {"I at height 15", 'I', 10, 100, 6, 15, Strokes({{16, 92, 16, 108}})},
      {"j at height 15", 'j', 10, 100, 6, 15, Strokes({{16, 92, 16, 92}, {16, 100, 16, 115}, {10, 115, 16, 115}})},
      // Height 25: 12.5 rounds to 12, not 13.
      {"I at height 25", 'I', 10, 100, 6, 25, Strokes({{16, 88, 16, 112}})},
      {"! at height 5", '!', 10, 100, 4, 5, Strokes({{14, 98, 14, 100}, {14, 102, 14, 102}})},
      {"zero height collapses onto the line", 'H', 10, 100, 10, 0, Strokes({{10, 100, 20, 100}})},
      {"zero width collapses onto x", 'E', 10, 100, 0, 20, Strokes({{10, 90, 10, 110}})},
      {"zero size is one pixel", 'W', 10, 100, 0, 0, Strokes({{10, 100, 10, 100}})},
  };
  for (const auto& C : Cases) EXPECT_EQ(CharPixels(C.Ch, C.X, C.Y, C.Width, C.Height), C.Expected) << C.Name;
}

TEST(DrawChar, CharactersWithoutGlyphDrawNothing) {
  // Where char is signed, \xE9 is negative, so the glyph lookup must cope with values below zero
  // as well as with controls.
  for (char Ch : std::string_view(" \x01\x7F\xE9~", 5))
    EXPECT_TRUE(CharPixels(Ch, 100, 300, 15, 20).empty()) << int(Ch);
}

TEST(DrawString, OffsetsEachCharacterByItsOwnRoundedCell) {
  // Cells of 14.5: offsets 0, 14 (tie to even), 29; an accumulated 14 + 14 would put the third at 28.
  TTestCanvas Canvas;
  DrawString(100, 300, "III", 7.25, 10, Ink, Canvas.Buffer);
  // The stroke of "I" stands one width into its cell, and 7.25 gives 7: cells at 100, 114 and 129
  // put the strokes at 107, 121 and 136.
  EXPECT_EQ(Canvas.PixelsNot(0), Strokes({{107, 295, 107, 305}, {121, 295, 121, 305}, {136, 295, 136, 305}}));

  // A space takes its cell: "B" of "A B" starts at X + 4 * Width.
  TTestCanvas Spaced, Alone;
  DrawString(10, 300, "A B", 10, 20, Ink, Spaced.Buffer);
  DrawChar(10, 300, 'A', 10, 20, Ink, Alone.Buffer);
  DrawChar(50, 300, 'B', 10, 20, Ink, Alone.Buffer);
  EXPECT_EQ(Spaced.PixelsNot(0), Alone.PixelsNot(0));

  TTestCanvas Empty;
  DrawString(10, 300, "", 10, 20, Ink, Empty.Buffer);
  // The argument order differs: here the colour comes before the size, in DrawString after it.
  DrawStringCentered(300, "", Ink, 10, 20, Empty.Buffer);
  EXPECT_TRUE(Empty.PixelsNot(0).empty());
}

TEST(DrawStringCentered, CentresTheCellsOnTheViewsMiddle) {
  TTestCanvas Centred, Expected;
  DrawStringCentered(75, "fastcompo", Ink, 20, 30, Centred.Buffer);
  const std::string_view Text = "fastcompo";
  // Nine cells of 40 make 360, so the first starts at 400 - 180 = 220.
  for (size_t I = 0; I < Text.size(); ++I)
    DrawChar(220 + 40 * static_cast<int32_t>(I), 75, Text[I], 20, 30, Ink, Expected.Buffer);
  EXPECT_EQ(Centred.PixelsNot(0), Expected.PixelsNot(0));
  int32_t Left = 800, Right = 0;
  for (auto [X, Y] : Centred.PixelsNot(0)) Left = std::min(Left, X), Right = std::max(Right, X);
  EXPECT_EQ(Left, 220);
  // The last cell starts at 220 + 8 * 40 = 540 and its ink ends one width later. The cells are
  // centred, not the ink, whose middle is 390.
  EXPECT_EQ(Right, 560);
  EXPECT_TRUE(Centred.GuardIntact());
}

TEST(DrawStringCentered, RoundsTheWholeExpressionOncePerCharacter) {
  // Width 2.25, 3 characters: starts 400 - 6.75 + i * 4.5 = 393.25, 397.75, 402.25 -> 393, 398, 402.
  TTestCanvas Centred;
  DrawStringCentered(300, "III", Ink, 2.25, 10, Centred.Buffer);
  // Each stroke is 2 to the right of its start. Adding a rounded cell of 4 to 393 instead would
  // give starts 397 and 401, and strokes at 399 and 403.
  EXPECT_EQ(Centred.PixelsNot(0), Strokes({{395, 295, 395, 305}, {400, 295, 400, 305}, {404, 295, 404, 305}}));
}

TEST(DrawString, DrawsOnlyTheFirst255Characters) {
  const std::string Long(300, 'I');
  TTestCanvas Left;
  DrawString(0, 300, Long, 1, 4, Ink, Left.Buffer);
  EXPECT_EQ(Left.At(2 * 254 + 1, 300), Ink);
  EXPECT_EQ(Left.At(2 * 255 + 1, 300), 0u);
  // Height 4 reaches 2 rows either side of the line, 298 to 302, so each "I" is 5 pixels.
  EXPECT_EQ(Left.PixelsNot(0).size(), 255u * 5);

  // Centred as the 255 characters it draws: 400 - 255 = 145 is the first cell.
  TTestCanvas Centred;
  DrawStringCentered(300, Long, Ink, 1, 4, Centred.Buffer);
  // Centring all 300 characters would start at 400 - 300 = 100 and ink only odd columns, leaving
  // 146 blank.
  EXPECT_EQ(Centred.At(146, 300), Ink);
  EXPECT_EQ(Centred.At(144, 300), 0u);
  EXPECT_EQ(Centred.At(145 + 2 * 254 + 1, 300), Ink);
  EXPECT_EQ(Centred.PixelsNot(0).size(), 255u * 5);
}
