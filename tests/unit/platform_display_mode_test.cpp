// SPDX-License-Identifier: MIT
#include "platform/sdl_application.h"
#include "platform/sdl_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TDisplayMode Mode(int32_t Width, int32_t Height, int32_t Bits, int32_t Bytes, int32_t Hz) {
  return TDisplayMode{Width, Height, Bits, Bytes, Hz, 0};
}

}  // namespace

// Full screen takes exactly 800 x 600, 4 bytes a pixel, at 60 Hz or else the lowest whole multiple
// of it, from the display's own list.
TEST(DisplayMode, TakesOnlyTheExactModeFromTheList) {
  struct TCase {
    const char* Name;
    std::vector<TDisplayMode> Modes;
    int32_t Expected;
  };
  const TCase Cases[] = {
      {"Xvfb: the desktop mode only", {Mode(1024, 768, 24, 4, 60)}, -1},
      {"dummy Xorg", {Mode(1024, 768, 24, 4, 60), Mode(800, 600, 24, 4, 60), Mode(640, 480, 24, 4, 60)}, 1},
      {"24 bits in 4 bytes counts as 32-bit", {Mode(800, 600, 24, 4, 60)}, 0},
      {"depth 16", {Mode(800, 600, 16, 2, 60)}, -1},
      {"wrong refresh rates", {Mode(800, 600, 24, 4, 56), Mode(800, 600, 24, 4, 72), Mode(800, 600, 24, 4, 0)}, -1},
      {"60 before its multiples", {Mode(800, 600, 24, 4, 120), Mode(800, 600, 24, 4, 60)}, 1},
      {"the lowest multiple", {Mode(800, 600, 24, 4, 75), Mode(800, 600, 24, 4, 240), Mode(800, 600, 24, 4, 120)}, 2},
      {"not a multiple", {Mode(800, 600, 24, 4, 144), Mode(800, 600, 24, 4, 90)}, -1},
      {"a multiple of another size", {Mode(1024, 768, 24, 4, 120), Mode(800, 600, 16, 2, 120)}, -1},
      {"transposed size", {Mode(600, 800, 24, 4, 60)}, -1},
      {"first of two matches", {Mode(800, 600, 32, 4, 75), Mode(800, 600, 24, 4, 60), Mode(800, 600, 32, 4, 60)}, 1},
      {"empty list", {}, -1},
  };
  for (const auto& C : Cases) EXPECT_EQ(FindDisplayMode(C.Modes, 800, 600, 4, 60), C.Expected) << C.Name;
}

// Wayland's emulated modes run at the output's rate: any rate will do, nothing else changes.
TEST(DisplayMode, TakesAnyRefreshRateWhenAskedTo) {
  const std::vector<TDisplayMode> Output144 = {Mode(1920, 1080, 24, 4, 144), Mode(800, 600, 16, 2, 144),
                                               Mode(800, 600, 24, 4, 144)};
  EXPECT_EQ(FindDisplayMode(Output144, 800, 600, 4, AnyRefreshRate), 2);
  EXPECT_EQ(FindDisplayMode(Output144, 800, 600, 4, 60), -1);
  EXPECT_EQ(FindDisplayMode({Mode(1024, 768, 24, 4, 60)}, 800, 600, 4, AnyRefreshRate), -1);
}

// SDL falls back to a driver without any screen when no display is reachable; only a request by
// name makes such a driver acceptable.
TEST(DisplayMode, RefusesAnOffscreenDriverThatWasNotAskedFor) {
  struct TCase {
    const char* Driver;
    const char* Requested;
    bool Without;
  };
  const TCase Cases[] = {
      {"x11", nullptr, false},      {"wayland", nullptr, false}, {"x11", "x11", false},
      {"offscreen", nullptr, true}, {"offscreen", "x11", true},  {"offscreen", "offscreen", false},
      {"dummy", nullptr, true},     {"dummy", "dummy", false},   {nullptr, nullptr, true},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(WithoutDisplay(C.Driver, C.Requested), C.Without)
        << (C.Driver ? C.Driver : "(none)") << " / " << (C.Requested ? C.Requested : "(unset)");
}
