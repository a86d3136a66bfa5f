// SPDX-License-Identifier: MIT
#include "platform/message_box_picture.h"

#include <algorithm>
#include <cmath>

namespace {

// Blends red, green and blue apart, by Coverage out of 255; the 127 makes the division round to
// the nearest. From 0 towards 200 at 128 that is (200 * 128 + 127) / 255 = 100. The top byte comes
// out as 0.
uint32_t Mix(uint32_t Under, uint32_t Over, uint32_t Coverage) {
  uint32_t Result = 0;
  for (const uint32_t Shift : {0U, 8U, 16U}) {
    const uint32_t A = (Under >> Shift) & 0xFF, B = (Over >> Shift) & 0xFF;
    Result |= ((A * (255 - Coverage) + B * Coverage + 127) / 255) << Shift;
  }
  return Result;
}

// A disc filling Square, its edge anti-aliased by the distance of each pixel's centre from it.
void FillDisc(TBoxCanvas& Canvas, const TRect& Square, uint32_t Colour) {
  const double CentreX = (Square.Left + Square.Right) / 2.0, CentreY = (Square.Top + Square.Bottom) / 2.0;
  const double Radius = (Square.Right - Square.Left) / 2.0;
  for (int32_t Y = Square.Top; Y < Square.Bottom; ++Y) {
    for (int32_t X = Square.Left; X < Square.Right; ++X) {
      const double Distance = std::hypot(X + 0.5 - CentreX, Y + 0.5 - CentreY);
      // The edge fades over one pixel: a centre exactly on the circle gives 0.5 and so a coverage
      // of 128, half a pixel further in gives full colour, half a pixel out none.
      const double Inside = std::clamp(Radius - Distance + 0.5, 0.0, 1.0);
      if (Inside > 0) Canvas.Blend(X, Y, Colour, static_cast<uint32_t>(std::lrint(Inside * 255)));
    }
  }
}

TRect Grown(const TRect& Area, int32_t By) {
  return {Area.Left - By, Area.Top - By, Area.Right + By, Area.Bottom + By};
}

}  // namespace

void TBoxCanvas::Blend(int32_t X, int32_t Y, uint32_t Colour, uint32_t Coverage) {
  // Clips each pixel, so discs may reach over the canvas's edge.
  if (X < 0 || Y < 0 || X >= Width || Y >= Height || Coverage == 0) return;
  // Pitch counts pixels, not bytes, and can differ from Width.
  uint32_t& Pixel = Pixels[static_cast<ptrdiff_t>(Y) * Pitch + X];
  Pixel = Coverage >= 255 ? Colour : Mix(Pixel, Colour, Coverage);
}

// Overwrites without blending; Right and Bottom are exclusive.
void TBoxCanvas::Fill(const TRect& Area, uint32_t Colour) {
  const int32_t Left = std::max(Area.Left, 0), Right = std::min(Area.Right, Width);
  for (int32_t Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom, Height); ++Y)
    std::fill(Pixels + static_cast<ptrdiff_t>(Y) * Pitch + Left, Pixels + static_cast<ptrdiff_t>(Y) * Pitch + Right,
              Colour);
}

// Paints from back to front, each step over the one before, and changes nothing in the layout or
// the state.
void DrawMessageBox(const TBoxLayout& Layout, const TBoxState& State, const TBoxFont& Font, TBoxCanvas& Canvas) {
  Canvas.Fill({0, 0, Layout.Size.Width, Layout.Size.Height}, box_colours::Face);
  if (Layout.HasIcon) {
    FillDisc(Canvas, Layout.Icon, box_colours::Accent);
    const TBoxFontMeasures Measures = Font.Measures();
    const int32_t Middle = (Layout.Icon.Left + Layout.Icon.Right) / 2;
    // Centres the capital's height on the icon: from 20 to 52 with a CapHeight of 12 the baseline
    // is 42, so the mark spans 30 to 42 around the middle, 36.
    const int32_t Baseline = (Layout.Icon.Top + Layout.Icon.Bottom + Measures.CapHeight) / 2;
    Font.Draw("?", Middle - Measures.Width("?") / 2, Baseline, box_colours::OnAccent, Canvas);
  }
  for (const TPlacedText& Line : Layout.Lines) Font.Draw(Line.Text, Line.X, Line.Baseline, box_colours::Text, Canvas);
  for (size_t I = 0; I < Layout.Buttons.size(); ++I) {
    const TPlacedButton& Button = Layout.Buttons[I];
    const auto Index = static_cast<int32_t>(I);
    const bool Focused = Index == State.Focus;
    const int32_t Outline = Focused ? Layout.FocusRing : Layout.Border;
    // The focus ring lies outside the face, so that the face keeps its size.
    const TRect Outer = Focused ? Grown(Button.Face, Layout.FocusRing - Layout.Border) : Button.Face;
    Canvas.Fill(Outer, Focused ? box_colours::Accent : box_colours::ButtonOutline);
    uint32_t Face = box_colours::Button;
    // The pressed colour needs the pointer on the button too; dragged off, it looks like any
    // other.
    if (Index == State.Hovered) Face = Index == State.Pressed ? box_colours::ButtonPressed : box_colours::ButtonHovered;
    // The outline is what remains of the larger fill. With a ring of 2 and a border of 1, the
    // focused button grows by 1 and shrinks by 2, which leaves the same inner area as an unfocused
    // one.
    Canvas.Fill(Grown(Outer, -Outline), Face);
    Font.Draw(Button.Label.Text, Button.Label.X, Button.Label.Baseline, box_colours::Text, Canvas);
  }
}
