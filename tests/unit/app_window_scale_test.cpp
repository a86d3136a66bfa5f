// SPDX-License-Identifier: MIT
#include "app/window_scale.h"

#include <gtest/gtest.h>

#include "raster/display_surface.h"

// The window's client in device pixels, from what was asked, the desktop's scale and the room.
TEST(WindowScale, TheClientIsThePictureInTheDesktopsUnitsWhereItFits) {
  // Every expected client is this picture times the chosen factor: at 1.25, 800x600 becomes
  // 1000x750.
  constexpr TSize Picture{800, 600};
  constexpr TSize Room4k{3840, 2100}, RoomFullHd{1920, 1040}, Unknown{0, 0};
  struct TCase {
    const char* Name;
    int32_t Asked;
    double Desktop;
    TSize Usable;
    TSize Client;
  };
  // Asked 0 leaves the choice to the desktop's scale and the room; any other value is taken even
  // if it does not fit. A room of exactly the needed size fits: 600 times 1.5 is 900. At 2.5 the
  // client would be 2000x1500, too large for 1900x1400, so the factor drops to the whole number 2,
  // giving 1600x1200.
  const TCase Cases[] = {
      {"100%", 0, 1.0, RoomFullHd, {800, 600}},
      {"125%", 0, 1.25, Room4k, {1000, 750}},
      {"150%", 0, 1.5, Room4k, {1200, 900}},
      {"175%", 0, 1.75, Room4k, {1400, 1050}},
      {"200%", 0, 2.0, Room4k, {1600, 1200}},
      {"a scale below 1 counts as 1", 0, 0.75, RoomFullHd, {800, 600}},
      {"150% on a room 900 high exactly", 0, 1.5, {1920, 900}, {1200, 900}},
      {"200% where it does not fit: 1, the largest whole scale that fits", 0, 2.0, RoomFullHd, {800, 600}},
      {"300% where 2 fits", 0, 3.0, {1700, 1300}, {1600, 1200}},
      {"250% where 2 fits: whole, not 2.5 cut down", 0, 2.5, {1900, 1400}, {1600, 1200}},
      {"nothing fits: never below 1", 0, 2.0, {640, 480}, {800, 600}},
      {"an unknown room limits nothing", 0, 2.0, Unknown, {1600, 1200}},
      {"--scale 3 whatever the desktop", 3, 1.5, Room4k, {2400, 1800}},
      {"--scale 2 even where it does not fit", 2, 1.0, RoomFullHd, {1600, 1200}},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(ScaledSize(Picture, WindowScaleFor(C.Asked, C.Desktop, Picture, C.Usable)), C.Client) << C.Name;
}
