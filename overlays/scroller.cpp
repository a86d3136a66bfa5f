// SPDX-License-Identifier: MIT
#include "overlays/scroller.h"

#include <cmath>

#include "font/polychar.h"
#include "overlays/texts.h"
#include "raster/dxtraktor.h"
#include "raster/extended.h"
#include "scene/timeline.h"

namespace {

constexpr int32_t Baseline = 570;
constexpr int32_t FramesPerCharacter = 5;

}  // namespace

TScrollSlot ScrollSlot(int32_t FrameCount, int32_t Slot) {
  constexpr int32_t TextLength = static_cast<int32_t>(ScrollText.size());
  // The quotient is at least -2^31 / 5, so adding a slot number cannot overflow.
  const int32_t Index = FrameKey(FrameQuotient(FrameCount, FramesPerCharacter) + Slot, TextLength);
  const int32_t Shift = FrameKey(FrameCount, FramesPerCharacter);
  // The wave is tied to the slots: its phase grows by 1/20 a frame and falls by 1/5 a slot.
  const Extended Phase = static_cast<Extended>(FrameCount) / 20 - static_cast<Extended>(Slot) / 5;
  return TScrollSlot{100 + 20 * Slot - 4 * Shift, ScrollText[static_cast<size_t>(Index)],
                     RoundToInteger(20 * std::sin(Phase))};
}

void DrawScroller(int32_t FrameCount, TPixel* Buffer) {
  for (int32_t Slot = 0; Slot < ScrollSlots; ++Slot) {
    const TScrollSlot S = ScrollSlot(FrameCount, Slot);
    DrawChar(S.X, Baseline, S.Character, 15, S.Height, 0xFFFFFF, Buffer);
  }
}

void DrawEdgeMasks(TPixel* Buffer) {
  for (int32_t Y = 540; Y <= 599; ++Y) {
    HLine(80, Y, 100, Buffer, 0);
    HLine(700, Y, 720, Buffer, 0);
  }
}
