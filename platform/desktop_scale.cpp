// SPDX-License-Identifier: MIT
#include "platform/desktop_scale.h"

#include <SDL.h>

#include <charconv>
#include <cmath>

TSize ScaledSize(TSize Picture, double Scale) {
  return TSize{static_cast<int32_t>(std::llrint(Picture.Width * Scale)),
               static_cast<int32_t>(std::llrint(Picture.Height * Scale))};
}

TSize UsableArea(int32_t Display) {
  SDL_Rect Area{};
  if (SDL_GetDisplayUsableBounds(Display, &Area) != 0) return TSize{0, 0};
  return TSize{Area.w, Area.h};
}

double XftDpiOf(std::string_view Resources) {
  constexpr std::string_view Name = "Xft.dpi:";
  double Dpi = 0;
  while (!Resources.empty()) {
    const size_t End = Resources.find('\n');
    std::string_view Line = Resources.substr(0, End);
    Resources = End == std::string_view::npos ? std::string_view() : Resources.substr(End + 1);
    if (!Line.starts_with(Name)) continue;
    Line.remove_prefix(Name.size());
    while (!Line.empty() && (Line.front() == ' ' || Line.front() == '\t')) Line.remove_prefix(1);
    while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\t' || Line.back() == '\r')) Line.remove_suffix(1);
    double Value = 0;
    const auto [Stop, Code] = std::from_chars(Line.data(), Line.data() + Line.size(), Value);
    Dpi = Code == std::errc() && Stop == Line.data() + Line.size() && Value > 0 ? Value : 0;
  }
  return Dpi;
}
