// SPDX-License-Identifier: MIT
#include "platform/message_box_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box_picture.h"

namespace {

constexpr std::string_view QuestionLabels[] = {"Yes", "No", "Cancel"};
constexpr std::string_view OkLabel[] = {"OK"};

int32_t Scaled(double Units, double Scale) { return static_cast<int32_t>(std::llrint(Units * Scale)); }

// A font of the tests' own: every character as wide as every other, whatever its bytes (UTF-8).
TBoxFontMeasures FontAt(double Scale) {
  TBoxFontMeasures Font;
  Font.Ascent = Scaled(11, Scale);
  Font.LineHeight = Scaled(16, Scale);
  Font.CapHeight = Scaled(10, Scale);
  const int32_t Advance = Scaled(7, Scale);
  Font.Width = [Advance](std::string_view Text) {
    int32_t Characters = 0;
    for (const char Byte : Text) Characters += (static_cast<unsigned char>(Byte) & 0xC0) != 0x80;
    return Characters * Advance;
  };
  return Font;
}

bool Inside(const TRect& Inner, TSize Outer) {
  return Inner.Left >= 0 && Inner.Top >= 0 && Inner.Right <= Outer.Width && Inner.Bottom <= Outer.Height;
}

std::string Joined(const std::vector<std::string_view>& Lines) {
  std::string Text;
  for (const std::string_view Line : Lines) Text += (Text.empty() ? "" : " ") + std::string(Line);
  return Text;
}

const std::string LongText =
    "cannot play the music file \"tune1_g.mp3\": Failed to find valid MPEG data within limit on resync, "
    "and the rest of this sentence makes it longer than any one line of the box may be";

}  // namespace

// The question at the scales desktops offer: every length of the design grows with the scale (the
// font's too, here as a desktop's font does), so the box does.
TEST(MessageBoxLayout, QuestionGrowsWithTheScale) {
  struct TCase {
    double Scale;
    TSize Size;
  };
  for (const TCase& C : {TCase{1, {320, 124}}, TCase{1.5, {480, 186}}, TCase{2, {640, 248}}}) {
    const TBoxLayout Layout = LayOutMessageBox({"Fullscreen?", QuestionLabels, true}, C.Scale, FontAt(C.Scale));
    EXPECT_EQ(Layout.Size, C.Size) << C.Scale;
    ASSERT_EQ(Layout.Lines.size(), 1U);
    ASSERT_EQ(Layout.Buttons.size(), 3U);
    EXPECT_TRUE(Layout.HasIcon);
    EXPECT_TRUE(Inside(Layout.Icon, Layout.Size));
    // The text to the right of the icon, its baseline within the icon's height.
    EXPECT_GT(Layout.Lines[0].X, Layout.Icon.Right);
    EXPECT_GT(Layout.Lines[0].Baseline, Layout.Icon.Top);
    EXPECT_LT(Layout.Lines[0].Baseline, Layout.Icon.Bottom);
    // One row of buttons of one width, in order, below the text, the last at the right margin.
    const int32_t Width = Layout.Buttons[0].Face.Right - Layout.Buttons[0].Face.Left;
    for (size_t I = 0; I < 3; ++I) {
      const TPlacedButton& Button = Layout.Buttons[I];
      EXPECT_TRUE(Inside(Button.Face, Layout.Size));
      EXPECT_EQ(Button.Face.Right - Button.Face.Left, Width);
      EXPECT_EQ(Button.Face.Top, Layout.Buttons[0].Face.Top);
      EXPECT_GT(Button.Face.Top, Layout.Icon.Bottom);
      EXPECT_EQ(Button.Label.Text, QuestionLabels[I]);
      // The label in the middle of its face.
      const int32_t LabelWidth = FontAt(C.Scale).Width(Button.Label.Text);
      EXPECT_LE(std::abs((Button.Label.X - Button.Face.Left) - (Button.Face.Right - Button.Label.X - LabelWidth)), 1);
      if (I > 0) {
        EXPECT_GT(Button.Face.Left, Layout.Buttons[I - 1].Face.Right);
      }
    }
    EXPECT_EQ(Layout.Size.Width - Layout.Buttons[2].Face.Right, Scaled(20, C.Scale));
    EXPECT_EQ(Layout.FocusRing, std::max(2, Scaled(2, C.Scale)));
  }
}

// A long message is wrapped at spaces into lines no wider than the box's text may be, all of it
// shown; the box grows downwards, not sideways.
TEST(MessageBoxLayout, LongTextWrapsAtSpaces) {
  for (const double Scale : {1.0, 1.5, 2.0}) {
    const TBoxFontMeasures Font = FontAt(Scale);
    const TBoxLayout Layout = LayOutMessageBox({LongText, OkLabel, false}, Scale, Font);
    ASSERT_GT(Layout.Lines.size(), 1U) << Scale;
    std::vector<std::string_view> Lines;
    for (const TPlacedText& Line : Layout.Lines) {
      EXPECT_LE(Font.Width(Line.Text), Scaled(480, Scale)) << Line.Text;
      EXPECT_FALSE(Line.Text.starts_with(' ') || Line.Text.ends_with(' ')) << Line.Text;
      EXPECT_EQ(Line.X, Scaled(20, Scale));
      Lines.push_back(Line.Text);
    }
    EXPECT_EQ(Joined(Lines), LongText);
    EXPECT_LE(Layout.Size.Width, Scaled(480 + 40, Scale));
    for (size_t I = 1; I < Layout.Lines.size(); ++I)
      EXPECT_EQ(Layout.Lines[I].Baseline - Layout.Lines[I - 1].Baseline, Font.LineHeight);
    EXPECT_GT(Layout.Buttons[0].Face.Top, Layout.Lines.back().Baseline);
    EXPECT_FALSE(Layout.HasIcon);
  }
}

// Lines of the text's own: each is a line of the box (a Windows line end too), empty ones kept,
// and each adds one line's height.
TEST(MessageBoxLayout, SeveralLines) {
  const TBoxFontMeasures Font = FontAt(1);
  const TBoxLayout One = LayOutMessageBox({"first", OkLabel, false}, 1, Font);
  const TBoxLayout Four = LayOutMessageBox({"first\r\nsecond\n\nfourth", OkLabel, false}, 1, Font);
  ASSERT_EQ(Four.Lines.size(), 4U);
  EXPECT_EQ(Four.Lines[0].Text, "first");
  EXPECT_EQ(Four.Lines[1].Text, "second");
  EXPECT_EQ(Four.Lines[2].Text, "");
  EXPECT_EQ(Four.Lines[3].Text, "fourth");
  EXPECT_EQ(Four.Size.Height - One.Size.Height, 3 * Font.LineHeight);
  EXPECT_EQ(Four.Size.Width, One.Size.Width);
}

// A word wider than a line is broken between characters, never inside a UTF-8 sequence.
TEST(MessageBoxLayout, LongWordBreaksBetweenCharacters) {
  const TBoxFontMeasures Font = FontAt(1);
  std::string Word;
  for (int I = 0; I < 100; ++I) Word += "é";
  const std::string Text = "see " + Word + " end";
  const std::vector<std::string_view> Lines = WrapBoxText(Text, 280, Font.Width);
  ASSERT_EQ(Lines.size(), 4U);
  EXPECT_EQ(Lines[0], "see");
  EXPECT_EQ(Lines[1], Word.substr(0, 80));  // 40 characters of 7 pixels, of two bytes each
  EXPECT_EQ(Lines[2], Word.substr(0, 80));
  EXPECT_EQ(Lines[3], Word.substr(0, 40) + " end");
}

// A window the system made larger: text and icon stay at the top left, buttons go to the bottom
// right; a smaller one changes nothing.
TEST(MessageBoxLayout, LargerWindowKeepsTheCorners) {
  const TBoxFontMeasures Font = FontAt(1);
  const TBoxLayout Asked = LayOutMessageBox({"Fullscreen?", QuestionLabels, true}, 1, Font);
  const TBoxLayout Larger = LayOutMessageBox({"Fullscreen?", QuestionLabels, true}, 1, Font, {400, 200});
  EXPECT_EQ(Larger.Size, (TSize{400, 200}));
  EXPECT_EQ(Larger.Icon, Asked.Icon);
  EXPECT_EQ(Larger.Lines[0], Asked.Lines[0]);
  EXPECT_EQ(Larger.Buttons[2].Face.Right, 400 - 20);
  EXPECT_EQ(Larger.Buttons[2].Face.Bottom, 200 - 20);
  EXPECT_EQ(LayOutMessageBox({"Fullscreen?", QuestionLabels, true}, 1, Font, {100, 50}).Size, Asked.Size);
}

TEST(MessageBoxLayout, ButtonAtFindsFacesOnly) {
  const TBoxLayout Layout = LayOutMessageBox({"Fullscreen?", QuestionLabels, true}, 1, FontAt(1));
  for (int32_t I = 0; I < 3; ++I) {
    const TRect& Face = Layout.Buttons[static_cast<size_t>(I)].Face;
    EXPECT_EQ(ButtonAt(Layout, Face.Left, Face.Top), I);
    EXPECT_EQ(ButtonAt(Layout, Face.Right - 1, Face.Bottom - 1), I);
    EXPECT_EQ(ButtonAt(Layout, Face.Right, Face.Top), -1);  // the gap after it
  }
  EXPECT_EQ(ButtonAt(Layout, 5, 5), -1);
}

namespace {

// Draws each run of text as a block of its advance, CapHeight tall, in the colour asked for.
class TBlockFont final : public TBoxFont {
 public:
  TBoxFontMeasures Measures() const override { return FontAt(1); }
  void Draw(std::string_view Text, int32_t X, int32_t Baseline, uint32_t Colour, TBoxCanvas& Canvas) const override {
    const TBoxFontMeasures Font = Measures();
    Canvas.Fill({X, Baseline - Font.CapHeight, X + Font.Width(Text), Baseline}, Colour);
  }
};

struct TDrawn {
  TBoxLayout Layout;
  std::vector<uint32_t> Pixels;
  uint32_t At(int32_t X, int32_t Y) const {
    return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Layout.Size.Width) + static_cast<size_t>(X)];
  }
};

TDrawn Drawn(const TBoxState& State) {
  TDrawn Result{LayOutMessageBox({"Fullscreen?", QuestionLabels, true}, 1, FontAt(1)), {}};
  Result.Pixels.assign(static_cast<size_t>(Result.Layout.Size.Width) * static_cast<size_t>(Result.Layout.Size.Height),
                       0x123456);
  TBoxCanvas Canvas{Result.Pixels.data(), Result.Layout.Size.Width, Result.Layout.Size.Height,
                    Result.Layout.Size.Width};
  DrawMessageBox(Result.Layout, State, TBlockFont(), Canvas);
  return Result;
}

}  // namespace

// The focus shows as the accent's ring around its button alone, outside a face of the same size;
// the pointer lightens a face, and darkens the one it pressed. The icon is the accent's disc, its
// mark in the middle; the text in the text's colour; the rest the box's face.
TEST(MessageBoxPicture, FocusHoverAndPressShowWhereTheyAre) {
  namespace colours = box_colours;
  for (int32_t Focus = 0; Focus < 3; ++Focus) {
    const TDrawn Box = Drawn({Focus, -1, -1});
    for (int32_t I = 0; I < 3; ++I) {
      const TRect& Place = Box.Layout.Buttons[static_cast<size_t>(I)].Face;
      EXPECT_EQ(Box.At(Place.Left - 1, Place.Top + 3), I == Focus ? colours::Accent : colours::Face)
          << Focus << " " << I;
      EXPECT_EQ(Box.At(Place.Left, Place.Top + 3), I == Focus ? colours::Accent : colours::ButtonOutline)
          << Focus << " " << I;
      EXPECT_EQ(Box.At(Place.Left + 2, Place.Top + 3), colours::Button) << Focus << " " << I;
    }
  }
  const TRect Second = Drawn({0, 1, -1}).Layout.Buttons[1].Face;
  EXPECT_EQ(Drawn({0, 1, -1}).At(Second.Left + 2, Second.Top + 3), colours::ButtonHovered);
  EXPECT_EQ(Drawn({0, 1, 1}).At(Second.Left + 2, Second.Top + 3), colours::ButtonPressed);
  EXPECT_EQ(Drawn({0, 2, 1}).At(Second.Left + 2, Second.Top + 3), colours::Button);  // pressed, then left

  const TDrawn Box = Drawn({});
  const TRect& Icon = Box.Layout.Icon;
  EXPECT_EQ(Box.At(Icon.Left + 4, (Icon.Top + Icon.Bottom) / 2), colours::Accent);
  EXPECT_EQ(Box.At(Icon.Left, Icon.Top), colours::Face);  // the disc's corner is the box's
  EXPECT_EQ(Box.At((Icon.Left + Icon.Right) / 2, (Icon.Top + Icon.Bottom) / 2), colours::OnAccent);
  const TPlacedText& Line = Box.Layout.Lines[0];
  EXPECT_EQ(Box.At(Line.X + 1, Line.Baseline - 1), colours::Text);
  EXPECT_EQ(Box.At(0, 0), colours::Face);
  EXPECT_EQ(Box.At(Box.Layout.Size.Width - 1, Box.Layout.Size.Height - 1), colours::Face);
}
