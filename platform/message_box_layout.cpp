// SPDX-License-Identifier: MIT
#include "platform/message_box_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// The design, in the desktop's units.
constexpr double Margin = 20;
constexpr double IconSize = 32;
constexpr double IconGap = 16;        // from the icon to the text
constexpr double TextToButtons = 20;  // from the text's last line to the buttons
// Limits the wrapping only; the box itself may become wider through its buttons or AtLeast.
constexpr double MaxTextWidth = 480;  // lines of about 70 characters still read at a glance
constexpr double MinBoxWidth = 260;
constexpr double ButtonMinWidth = 88;
constexpr double ButtonMinHeight = 32;
constexpr double ButtonPaddingX = 16;
constexpr double ButtonPaddingY = 6;
constexpr double ButtonSpacing = 8;
constexpr double FocusRing = 2;

// Turns design units into whole device pixels. Each length is rounded by itself, so sums are made
// of rounded parts and edges stay on pixels: at a scale of 1.25 a margin of 20 is 25 and a spacing
// of 8 is 10.
class TScaled {
 public:
  explicit TScaled(double Scale) : Scale_(Scale) {}
  int32_t operator()(double Units) const { return static_cast<int32_t>(std::llrint(Units * Scale_)); }

 private:
  double Scale_;
};

// The end of the UTF-8 character that starts at I.
size_t NextCharacter(std::string_view Text, size_t I) {
  // Steps over the lead byte, then over continuation bytes, whose top two bits are 10. A two-byte
  // character at 0 gives 2, so a cut there never splits it.
  ++I;
  while (I < Text.size() && (static_cast<unsigned char>(Text[I]) & 0xC0) == 0x80) ++I;
  return I;
}

// Appends the lines of one paragraph, as views into the caller's text. Each round removes at least
// one character from Rest, even if MaxWidth is 0, so the loop ends.
void WrapParagraph(std::string_view Rest, int32_t MaxWidth, const std::function<int32_t(std::string_view)>& Width,
                   std::vector<std::string_view>& Lines) {
  // The loop below would add nothing for an empty paragraph, and the blank line would be lost.
  if (Rest.empty()) {
    Lines.push_back(Rest);
    return;
  }
  while (!Rest.empty()) {
    if (Width(Rest) <= MaxWidth) {
      Lines.push_back(Rest);
      return;
    }
    // Widths only grow with the text: the last space that fits is found from the front.
    size_t Break = std::string_view::npos;
    // The search starts at 1, so a leading space cannot give an empty line. At one unit a
    // character and a width of 10, "hello world foo" has spaces at 5 and 11; only the first fits,
    // leaving "hello" and then "world foo".
    for (size_t Space = Rest.find(' ', 1); Space != std::string_view::npos; Space = Rest.find(' ', Space + 1)) {
      if (Width(Rest.substr(0, Space)) > MaxWidth) break;
      Break = Space;
    }
    if (Break != std::string_view::npos) {
      Lines.push_back(Rest.substr(0, Break));
      Rest.remove_prefix(Break);
      while (!Rest.empty() && Rest.front() == ' ') Rest.remove_prefix(1);
      continue;
    }
    // One word wider than the line: as much of it as fits, at least one character.
    size_t End = NextCharacter(Rest, 0);
    // End is tested before the width: once it reaches the end of the text, Next lies past it and
    // must not be used. A 12-letter word at a width of 5 is cut into 5, 5 and 2 letters.
    for (size_t Next = NextCharacter(Rest, End); End < Rest.size() && Width(Rest.substr(0, Next)) <= MaxWidth;
         Next = NextCharacter(Rest, Next))
      End = Next;
    Lines.push_back(Rest.substr(0, End));
    Rest.remove_prefix(End);
  }
}

}  // namespace

std::vector<std::string_view> WrapBoxText(std::string_view Text, int32_t MaxWidth,
                                          const std::function<int32_t(std::string_view)>& Width) {
  std::vector<std::string_view> Lines;
  for (;;) {
    const size_t End = Text.find('\n');
    std::string_view Paragraph = Text.substr(0, End);
    if (!Paragraph.empty() && Paragraph.back() == '\r') Paragraph.remove_suffix(1);
    WrapParagraph(Paragraph, MaxWidth, Width, Lines);
    // Text after the last break is a paragraph even when empty, so "a\n" gives two lines and an
    // empty text gives one.
    if (End == std::string_view::npos) return Lines;
    Text.remove_prefix(End + 1);
  }
}

// Sizes come first and positions after, since the button row hangs from the bottom right of the
// final size. The texts in the result are views into Content, which must outlive the layout.
TBoxLayout LayOutMessageBox(const TBoxContent& Content, double Scale, const TBoxFontMeasures& Font, TSize AtLeast) {
  const TScaled Scaled(Scale);
  TBoxLayout Layout;
  // At least a pixel, so that the outline does not round away at small scales.
  Layout.Border = std::max(1, Scaled(1));
  Layout.FocusRing = std::max(2, Scaled(FocusRing));
  const int32_t Edge = Scaled(Margin);

  const std::vector<std::string_view> Lines = WrapBoxText(Content.Text, Scaled(MaxTextWidth), Font.Width);
  int32_t TextWidth = 0;
  for (const std::string_view Line : Lines) TextWidth = std::max(TextWidth, Font.Width(Line));
  const int32_t TextHeight = static_cast<int32_t>(Lines.size()) * Font.LineHeight;
  const int32_t Icon = Content.Icon ? Scaled(IconSize) : 0;
  const int32_t TextLeft = Edge + (Content.Icon ? Icon + Scaled(IconGap) : 0);
  const int32_t ContentHeight = std::max(TextHeight, Icon);

  int32_t ButtonWidth = Scaled(ButtonMinWidth);
  for (const std::string_view Label : Content.Labels)
    ButtonWidth = std::max(ButtonWidth, Font.Width(Label) + 2 * Scaled(ButtonPaddingX));
  const int32_t ButtonHeight = std::max(Scaled(ButtonMinHeight), Font.LineHeight + 2 * Scaled(ButtonPaddingY));
  const auto Count = static_cast<int32_t>(Content.Labels.size());
  // At a scale of 1, three buttons of the minimum width take 3 * 88 + 2 * 8 = 280, which with both
  // margins makes a box at least 320 wide.
  const int32_t RowWidth = Count == 0 ? 0 : Count * ButtonWidth + (Count - 1) * Scaled(ButtonSpacing);

  // The widest demand wins: the minimum, the text with its icon, the button row, or the size the
  // caller already has.
  Layout.Size.Width = std::max({Scaled(MinBoxWidth), TextLeft + TextWidth + Edge, RowWidth + 2 * Edge, AtLeast.Width});
  const int32_t RowHeight = Count == 0 ? 0 : Scaled(TextToButtons) + ButtonHeight;
  Layout.Size.Height = std::max(Edge + ContentHeight + RowHeight + Edge, AtLeast.Height);

  // A text shorter than the icon is centred beside it.
  const int32_t TextTop = Edge + (ContentHeight - TextHeight) / 2;
  for (size_t I = 0; I < Lines.size(); ++I)
    Layout.Lines.push_back({Lines[I], TextLeft, TextTop + Font.Ascent + static_cast<int32_t>(I) * Font.LineHeight});
  if (Content.Icon) {
    Layout.HasIcon = true;
    const int32_t IconTop = Edge + (ContentHeight - Icon) / 2;
    Layout.Icon = {Edge, IconTop, Edge + Icon, IconTop + Icon};
  }

  // Counted up from the bottom, so any extra height falls between the text and the buttons. In a
  // box 124 high with 32-pixel buttons the row starts at 124 - 20 - 32 = 72.
  const int32_t RowTop = Layout.Size.Height - Edge - ButtonHeight;
  int32_t Left = Layout.Size.Width - Edge - RowWidth;
  for (const std::string_view Label : Content.Labels) {
    TPlacedButton Button;
    Button.Face = {Left, RowTop, Left + ButtonWidth, RowTop + ButtonHeight};
    Button.Label = {Label, Left + (ButtonWidth - Font.Width(Label)) / 2,
                    RowTop + (ButtonHeight - Font.LineHeight) / 2 + Font.Ascent};
    Layout.Buttons.push_back(Button);
    Left += ButtonWidth + Scaled(ButtonSpacing);
  }
  return Layout;
}

int32_t ButtonAt(const TBoxLayout& Layout, int32_t X, int32_t Y) {
  for (size_t I = 0; I < Layout.Buttons.size(); ++I) {
    const TRect& Face = Layout.Buttons[I].Face;
    // Right and Bottom lie outside the face, so a point is never in two adjoining rectangles.
    if (X >= Face.Left && X < Face.Right && Y >= Face.Top && Y < Face.Bottom) return static_cast<int32_t>(I);
  }
  return -1;
}
