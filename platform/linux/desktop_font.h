// SPDX-License-Identifier: MIT
// The desktop's own sans-serif face, as the user's fontconfig chooses it, drawn by FreeType
// anti-aliased with light hinting, as desktops draw their text. Both libraries are loaded at run
// time, as SDL loads the display's and the sound's, so that a build needs nothing of them but their
// headers and runs where they are missing: Load then answers null with the reason (and so where no
// face is found).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/message_box_picture.h"

class TDesktopFont final : public TBoxFont {
 public:
  // The face at PixelSize pixels to the em.
  static std::unique_ptr<TDesktopFont> Load(int32_t PixelSize, std::string& Reason);
  ~TDesktopFont() override;
  TDesktopFont(const TDesktopFont&) = delete;
  TDesktopFont& operator=(const TDesktopFont&) = delete;

  TBoxFontMeasures Measures() const override;
  void Draw(std::string_view Text, int32_t X, int32_t Baseline, uint32_t Colour, TBoxCanvas& Canvas) const override;

 private:
  struct TFace;
  explicit TDesktopFont(std::unique_ptr<TFace> Face);
  int32_t Width(std::string_view Text) const;

  std::unique_ptr<TFace> Face_;
};
