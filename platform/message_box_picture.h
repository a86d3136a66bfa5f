// SPDX-License-Identifier: MIT
// The picture of our message box, as its layout places it, into 00RRGGBB pixels: a dark face (the
// demo's black, a shade lighter), light text, buttons whose face lightens under the pointer and
// darkens while pressed, and the button that has the focus outlined in the accent colour, which
// the question's round icon shares. Text is drawn by a TBoxFont, which blends its anti-aliased
// glyphs into the canvas; nothing here knows where the font comes from.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/message_box_layout.h"

// Pixels to draw on: Width x Height, rows Pitch pixels apart.
struct TBoxCanvas {
  uint32_t* Pixels = nullptr;
  int32_t Width = 0, Height = 0;
  int32_t Pitch = 0;
  // Colour over the pixel at (X, Y) with Coverage (0 to 255) of it; nothing outside the canvas.
  void Blend(int32_t X, int32_t Y, uint32_t Colour, uint32_t Coverage);
  void Fill(const TRect& Area, uint32_t Colour);
};

class TBoxFont {
 public:
  virtual ~TBoxFont() = default;
  virtual TBoxFontMeasures Measures() const = 0;
  // UTF-8 text from X on Baseline in Colour, blended into Canvas.
  virtual void Draw(std::string_view Text, int32_t X, int32_t Baseline, uint32_t Colour, TBoxCanvas& Canvas) const = 0;
};

struct TBoxState {
  int32_t Focus = 0;     // the button Return and Space press
  int32_t Hovered = -1;  // the button under the pointer, -1 for none
  int32_t Pressed = -1;  // the button a mouse button went down on, -1 for none
};

namespace box_colours {
constexpr uint32_t Face = 0x202124;
constexpr uint32_t Text = 0xE8E8E8;
constexpr uint32_t Button = 0x3A3B3F;
constexpr uint32_t ButtonHovered = 0x4A4B50;
constexpr uint32_t ButtonPressed = 0x2A2B2E;
constexpr uint32_t ButtonOutline = 0x5F6166;
constexpr uint32_t Accent = 0x4C9AFF;
constexpr uint32_t OnAccent = 0xFFFFFF;
}  // namespace box_colours

// Canvas must be at least Layout.Size; what lies beyond it is left as it was.
void DrawMessageBox(const TBoxLayout& Layout, const TBoxState& State, const TBoxFont& Font, TBoxCanvas& Canvas);
