// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "font/polychar.h"
#include "overlays/credits.h"
#include "overlays/decimal_separator.h"
#include "overlays/music_clock.h"
#include "overlays/music_position.h"
#include "overlays/scroller.h"
#include "overlays/texts.h"
#include "overlays/titles.h"
#include "tests/support/canvas.h"

namespace {

// Pins the text overlays: the scroller, the music clock, the titles and the credits. Pure
// functions such as ScrollSlot, FormatCountdown, TitleFor and CreditColour are checked against
// tables of frames or times, and the drawing functions against canvases, either by bounds or by an
// expected string drawn directly. The fake player returns fixed times and counts its reads, so the
// clock tests can also see how often it is asked. The decimal separator is shared state, which the
// tests that draw the clock set first.
class TFakePlayer : public TMusicPosition {
 public:
  TFakePlayer(int32_t Length, int32_t Position) : LengthMs(Length), PositionMs(Position) {}
  int32_t Length() override {
    ++LengthReads;
    return LengthMs;
  }
  int32_t Position() override {
    ++PositionReads;
    return PositionMs;
  }
  int32_t LengthMs, PositionMs;
  int LengthReads = 0, PositionReads = 0;
};

}  // namespace

TEST(ScrollText, IsAssembledFromItsPieces) {
  // The offsets below depend on this total: 40 closing blanks start at 547, because 547 + 40 =
  // 587.
  EXPECT_EQ(ScrollText.size(), 587u);
  EXPECT_EQ(ScrollText.substr(0, 34), std::string(33, ' ') + "T");
  EXPECT_EQ(ScrollText.substr(246, 26), std::string(12, ' ') + "Pamur/Qelvinor");
  EXPECT_NE(ScrollText.find(std::string(21, ' ') + "Time is running out fast, I'd better wrap this thing up." +
                            std::string(15, ' ') + "Goodbye, and remember to data safely!"),
            std::string_view::npos);
  EXPECT_EQ(ScrollText.substr(547), std::string(40, ' '));
  EXPECT_EQ(ScrollText[546], '!');
}

// X is 100 + 20 * Slot - 4 * (Frame mod 5): frame 4, slot 30 gives 100 + 600 - 16 = 684. The
// character index is Frame div 5 + Slot, wrapped at 587: frame 2934, slot 30 gives 586 + 30 = 616,
// hence 29. For slot 0 the heights fit 20 * sin(Frame / 20), rounded: 4.95 becomes 5 at frame 5.
TEST(Scroller, SlotsFollowTheTextAndTheWave) {
  struct TCase {
    int32_t Frame, Slot;
    int32_t X, Height;
    size_t TextIndex;
  };
  const TCase Cases[] = {
      {1, 0, 96, 1, 0},
      {1, 5, 196, -16, 5},
      {1, 10, 296, -19, 10},
      {1, 20, 496, 14, 20},
      {5, 0, 100, 5, 1},
      {4, 30, 684, 9, 30},
      {165, 0, 100, 18, 33},
      // F div 5 + j reaches 587: the text starts again.
      {2935, 0, 100, 16, 0},
      {2930, 1, 120, 20, 0},
      {2934, 30, 684, 12, 29},
  };
  for (const auto& C : Cases) {
    const TScrollSlot S = ScrollSlot(C.Frame, C.Slot);
    EXPECT_EQ(S.X, C.X) << C.Frame << "/" << C.Slot;
    EXPECT_EQ(S.Height, C.Height) << C.Frame << "/" << C.Slot;
    EXPECT_EQ(S.Character, ScrollText[C.TextIndex]) << C.Frame << "/" << C.Slot;
  }
}

TEST(Scroller, StaysInItsBandForAnyFrame) {
  // Negative frames matter because C++ remainders keep the sign: -1 % 5 is -1, which would put
  // slot 30 at 704, beyond the limit of 700. INT_MIN + 3 is a negative multiple of 5.
  for (int32_t Frame : {1, 2, 3, 4, 5, 166, 1000, 2934, INT_MAX, INT_MIN, INT_MIN + 3, -1}) {
    for (int32_t Slot = 0; Slot < ScrollSlots; ++Slot) {
      const TScrollSlot S = ScrollSlot(Frame, Slot);
      EXPECT_TRUE(S.X >= 84 && S.X <= 700) << Frame;
      EXPECT_TRUE(S.Height >= -20 && S.Height <= 20) << Frame;
    }
    TTestCanvas Canvas;
    DrawScroller(Frame, Canvas.Buffer);
    for (auto [X, Y] : Canvas.PixelsNot(0)) {
      EXPECT_TRUE(X >= 84 && X <= 715 && Y >= 550 && Y <= 590) << Frame << ": " << X << "," << Y;
      EXPECT_EQ(Canvas.At(X, Y), 0xFFFFFFu);
    }
    EXPECT_TRUE(Canvas.GuardIntact());
  }
}

TEST(Scroller, MasksCoverBothEndsExactly) {
  TTestCanvas Canvas;
  // Start from white, since black masks would leave no trace on a black canvas.
  Canvas.Clear(0xFFFFFF);
  DrawEdgeMasks(Canvas.Buffer);
  // Two blocks of 21 columns by 60 rows; comparing whole sets catches both a missing pixel and one
  // too many.
  TPoints Expected;
  for (int32_t Y = 540; Y <= 599; ++Y)
    for (int32_t X = 0; X <= 20; ++X) Expected.insert({80 + X, Y}), Expected.insert({700 + X, Y});
  EXPECT_EQ(Canvas.PixelsNot(0xFFFFFF), Expected);
  EXPECT_TRUE(Canvas.GuardIntact());
}

// The time is first rounded to tenths, halves away from zero, and then split: the last digit is
// the tenth, the two before it the seconds, and the rest goes before the colon, which therefore
// counts hundreds of seconds. So 75300 ms is 753 tenths, "0:75.3", while 99950 ms rounds up to
// 1000 tenths and carries to "1:00.0". The minus sign depends on the rounded value: -50 keeps it,
// -49 becomes a plain zero.
TEST(MusicClock, FormatsTheRemainingTime) {
  struct TCase {
    int64_t Ms;
    char Separator;
    const char* Text;
  };
  const TCase Cases[] = {
      {123450, '.', "1:23.5"},
      {75300, '.', "0:75.3"},
      {5000, '.', "0:05.0"},
      {40, '.', "0:00.0"},
      {1000000, '.', "10:00.0"},
      {59960, '.', "0:60.0"},
      {0, '.', "0:00.0"},
      {50, '.', "0:00.1"},
      {49, '.', "0:00.0"},
      {150, '.', "0:00.2"},
      {99950, '.', "1:00.0"},
      {123450, ',', "1:23,5"},
      {-5000, '.', "-0:05.0"},
      {-50, '.', "-0:00.1"},
      {-49, '.', "0:00.0"},
      {INT32_MAX, '.', "21474:83.6"},
      {int64_t{INT32_MAX} - INT32_MIN, '.', "42949:67.3"},
      {INT64_MIN, '.', "-92233720368547:75.8"},
  };
  for (const auto& C : Cases) EXPECT_EQ(FormatCountdown(C.Ms, C.Separator).View(), C.Text) << C.Ms;
}

TEST(MusicClock, DrawsTheCountdownOnlyWhileThePlayerHasALength) {
  SetDecimalSeparator('.');
  // The length is the wanted remainder plus the position, so the clock has to subtract to arrive
  // at 123450 ms.
  TFakePlayer Playing(123450 + 1000, 1000);
  TTestCanvas Drawn, Expected;
  DrawMusicClock(&Playing, Drawn.Buffer);
  DrawString(2, 12, "1:23.5", 10, 15, 0xFFFFFF, Expected.Buffer);
  EXPECT_EQ(Drawn.PixelsNot(0), Expected.PixelsNot(0));
  EXPECT_EQ(Playing.LengthReads, 2);
  EXPECT_EQ(Playing.PositionReads, 1);
  for (auto [X, Y] : Drawn.PixelsNot(0)) EXPECT_TRUE(X >= 2 && Y >= 4 && Y <= 27);

  TFakePlayer Closed(0, 0);
  TTestCanvas Nothing;
  DrawMusicClock(&Closed, Nothing.Buffer);
  DrawMusicClock(nullptr, Nothing.Buffer);
  EXPECT_TRUE(Nothing.PixelsNot(0).empty());
  // A length of zero ends the drawing before the position is asked for.
  EXPECT_EQ(Closed.PositionReads, 0);

  // Nothing remains here, but the length is not zero, so the clock still shows its zeros.
  TFakePlayer AtTheEnd(3000, 3000);
  TTestCanvas End, EndExpected;
  DrawMusicClock(&AtTheEnd, End.Buffer);
  DrawString(2, 12, "0:00.0", 10, 15, 0xFFFFFF, EndExpected.Buffer);
  EXPECT_EQ(End.PixelsNot(0), EndExpected.PixelsNot(0));
}

TEST(MusicClock, UsesTheStoredSeparator) {
  TFakePlayer Playing(5000, 0);
  TTestCanvas Comma, Expected;
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  DrawMusicClock(&Playing, Comma.Buffer);
  DrawString(2, 12, "0:05,0", 10, 15, 0xFFFFFF, Expected.Buffer);
  EXPECT_EQ(Comma.PixelsNot(0), Expected.PixelsNot(0));
  // Separators without a glyph of their own fall back to the point.
  for (char Other : {';', ' ', '\xA0', '\'', '\0'}) {
    // The comma is still stored when ';' arrives, so reading back a point shows that an unsuitable
    // character replaces the stored one instead of being ignored.
    SetDecimalSeparator(Other);
    EXPECT_EQ(DecimalSeparator(), '.');
  }
  // The separator outlives this test, so the point is put back for whatever runs next in the
  // process.
  SetDecimalSeparator('.');
}

// The title index is Frame / 100 rounded down, wrapped to four titles. Rounding down matters below
// zero: -1 gives -1, which wraps to the last title, where truncation would give the first.
TEST(Titles, ChangeEveryHundredFramesAndBreathe) {
  struct TCase {
    int32_t Frame;
    const char* Text;
  };
  const TCase Cases[] = {{1, "Velkor by Nubo"},   {99, "Velkor by Nubo"}, {100, "Glimsaal"},      {199, "Glimsaal"},
                         {200, "fastcompo"},      {299, "fastcompo"},     {300, "2007-03-05"},    {399, "2007-03-05"},
                         {400, "Velkor by Nubo"}, {-1, "2007-03-05"},     {INT_MIN, "2007-03-05"}};
  for (const auto& C : Cases) EXPECT_EQ(TitleFor(C.Frame).Text, C.Text) << C.Frame;

  const TTitle First = TitleFor(0);
  EXPECT_EQ(First.Width, 15);
  EXPECT_EQ(First.Height, 15);
  const TTitle Second = TitleFor(100);
  // Frame 100 means an angle of 100 / 20 = 5 radians; its sine is about -0.96, so the title is
  // roughly 10.4 wide and 20.4 high.
  EXPECT_DOUBLE_EQ(Second.Width, 10 * std::sin(5.0) + 20);
  EXPECT_DOUBLE_EQ(Second.Height, 10 * std::sin(5.0) + 30);
  EXPECT_NE(Second.Width, std::floor(Second.Width));  // sizes stay fractional
}

TEST(Titles, StayInsideTheirArea) {
  // Frames 31, 157 and 283 lie near crests of sin(Frame / 20) and 94, 220 and 346 near troughs, so
  // the sizes are tried close to their extremes. Each of the four titles occurs at least once.
  for (int32_t Frame : {1, 31, 94, 131, 157, 220, 283, 346, 377}) {
    TTestCanvas Canvas;
    DrawTitle(Frame, Canvas.Buffer);
    ASSERT_FALSE(Canvas.PixelsNot(0).empty());
    for (auto [X, Y] : Canvas.PixelsNot(0)) EXPECT_TRUE(X >= 100 && X <= 670 && Y >= 55 && Y <= 115) << Frame;
    EXPECT_TRUE(Canvas.GuardIntact());
  }
}

// Each line lasts 33 frames, and four lines make a cycle of 132. The intensity fits 255 * sin(pi *
// (Frame mod 33) / 33), rounded: one frame in gives 24, or 0x18, in the line's own channels, and
// frames 16 and 17 reach 255.
TEST(Credits, FadeEachLineInAndOutInItsColour) {
  struct TCase {
    int32_t Frame;
    int32_t Intensity;
    TPixel Colour;
  };
  const TCase Cases[] = {
      {33, 0, 0},          {66, 0, 0},          {99, 0, 0},           {132, 0, 0},
      {16, 255, 0xFF0000}, {17, 255, 0xFF0000}, {1, 24, 0x180000},    {49, 255, 0x00FF00},
      {50, 255, 0x00FF00}, {82, 255, 0x0000FF}, {115, 255, 0xFF00FF}, {34, 24, 0x001800},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(CreditIntensity(C.Frame), C.Intensity) << C.Frame;
    EXPECT_EQ(CreditColour(C.Frame), C.Colour) << C.Frame;
  }
  // These frames sit on both sides of each line change and at the integer limits; the index must
  // stay within the four lines and the intensity within one colour byte.
  for (int32_t Frame : {0, 32, 33, 65, 66, 98, 99, 131, -1, INT_MIN, INT_MAX}) {
    EXPECT_TRUE(CreditIndex(Frame) >= 0 && CreditIndex(Frame) <= 3) << Frame;
    EXPECT_TRUE(CreditIntensity(Frame) >= 0 && CreditIntensity(Frame) <= 255) << Frame;
  }
  EXPECT_EQ(CreditIndex(32), 0);
  EXPECT_EQ(CreditIndex(33), 1);
  EXPECT_EQ(CreditIndex(131), 3);
  EXPECT_EQ(CreditIndex(132), 0);
}

TEST(Credits, DrawTheLineCentredBelowTheMiddle) {
  TTestCanvas Drawn, Expected;
  // Frame 49 is 16 frames into the second line (49 - 33), where its green is at full strength.
  DrawCreditLine(49, Drawn.Buffer);
  DrawStringCentered(500, "Graphics: Trelvander", 0x00FF00, 15, 20, Expected.Buffer);
  EXPECT_EQ(Drawn.PixelsNot(0), Expected.PixelsNot(0));
  EXPECT_EQ(Drawn.At(100, 490), 0x00FF00u);  // the "G" starts at 400 - 20 * 15 = 100
  // The 20 characters advance 30 pixels each, so the last one starts at 100 + 19 * 30 = 670, and
  // 685 is one width of 15 further.
  for (auto [X, Y] : Drawn.PixelsNot(0)) EXPECT_TRUE(X >= 100 && X <= 685 && Y >= 490 && Y <= 520);
}
