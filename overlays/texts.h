// SPDX-License-Identifier: MIT
// The constant texts of the overlays, as code page 1252 bytes (all of them are plain ASCII). The
// scroller text is assembled at compile time from its pieces, each a run of spaces and a phrase.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "font/polychar.h"

namespace texts_detail {

struct TScrollPiece {
  size_t LeadingSpaces;
  std::string_view Text;
};

inline constexpr std::string_view Introduction =
    "Totally fastcompo! Behold our first Windows production, and our first demo since 1999! "
    "I couldn't resist the Glimsaal weekend fastcompo, I just HAD to make SOMETHING, and here is "
    "the result. Greetings goes out to:";
inline constexpr std::string_view Farewell = "Time is running out fast, I'd better wrap this thing up.";
inline constexpr std::string_view Goodbye = "Goodbye, and remember to data safely!";
static_assert(Introduction.size() == 213 && Farewell.size() == 56 && Goodbye.size() == 37);

inline constexpr TScrollPiece ScrollPieces[] = {
    {33, Introduction},
    {12, "Pamur/Qelvinor"},
    {12, "Torbix/Ga Yund"},
    {12, "mervolth/Kelvo Brimur"},
    {12, "Farnibult/Ostrima"},
    {12, "Lumpa/Gendrivax"},
    {12, "Sprokeliv/Gendrivax"},
    {21, Farewell},
    {15, Goodbye},
    {40, ""},
};

constexpr size_t ScrollLength() {
  size_t Length = 0;
  for (const TScrollPiece& Piece : ScrollPieces) Length += Piece.LeadingSpaces + Piece.Text.size();
  return Length;
}

inline constexpr auto ScrollChars = [] {
  std::array<char, ScrollLength()> Chars{};
  size_t At = 0;
  for (const TScrollPiece& Piece : ScrollPieces) {
    for (size_t I = 0; I < Piece.LeadingSpaces; ++I) Chars[At++] = ' ';
    for (char Ch : Piece.Text) Chars[At++] = Ch;
  }
  return Chars;
}();

constexpr bool EveryCharacterDrawable(std::string_view Text) {
  for (char Ch : Text)
    if (Ch != ' ' && !HasGlyph(Ch)) return false;
  return true;
}

}  // namespace texts_detail

inline constexpr std::string_view ScrollText(texts_detail::ScrollChars.data(), texts_detail::ScrollChars.size());
static_assert(ScrollText.size() == 587);
static_assert(texts_detail::EveryCharacterDrawable(ScrollText), "a scroller character without a glyph");

// Leading spaces line the colons up.
inline constexpr std::array<std::string_view, 4> Credits = {
    "    Code: Trelvander",
    "Graphics: Trelvander",
    "   Music: Trelvander",
    "    Font: Trelvander",
};

inline constexpr std::array<std::string_view, 4> Titles = {"Velkor by Nubo", "Glimsaal", "fastcompo", "2007-03-05"};
