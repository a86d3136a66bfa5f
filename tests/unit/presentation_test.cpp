// SPDX-License-Identifier: MIT
#include "app/presentation.h"

#include <gtest/gtest.h>

namespace {

// Checks how a window position becomes the part of the view to copy and the place on the screen to
// copy it to. Each row gives the inputs and the whole expected result, and one loop compares them,
// naming the row on failure.
struct TPresentationCase {
  const char* Name;
  bool Fullscreen, Active;
  TPoint Origin;
  TPresentation Expected;
};

// The view fits the screen up to origin (224, 168), as 1024 - 800 = 224 and 768 - 600 = 168. At
// (500, 300) only 524 by 468 pixels remain.
constexpr TSize Screen{1024, 768};
constexpr TSize View{800, 600};

}  // namespace

TEST(Presentation, ClipsTheWindowedFrameAgainstTheScreen) {
  const TPresentationCase Cases[] = {
      {"full screen, active", true, true, {50, 50}, {true, {0, 0, 800, 600}, 0, 0}},
      {"full screen, inactive", true, false, {50, 50}, {true, {0, 0, 800, 600}, 0, 0}},
      {"left edge", false, true, {-30, 100}, {true, {30, 0, 800, 600}, 0, 100}},
      {"right and bottom", false, true, {500, 300}, {true, {0, 0, 524, 468}, 500, 300}},
      {"exactly at the edge", false, true, {224, 168}, {true, {0, 0, 800, 600}, 224, 168}},
      {"top edge clipped like the left", false, true, {10, -40}, {true, {0, 40, 800, 600}, 10, 0}},
      {"off to the left", false, true, {-900, 0}, {false, {900, 0, 800, 600}, 0, 0}},
      {"off to the right", false, true, {1100, 0}, {false, {0, 0, -76, 600}, 1100, 0}},
      {"off the bottom", false, true, {0, 800}, {false, {0, 0, 800, -32}, 0, 800}},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(PresentationFor(C.Fullscreen, C.Active, C.Origin, Screen, View), C.Expected) << C.Name;
}

TEST(Presentation, PresentsNothingWhileTheWindowIsInactive) {
  EXPECT_FALSE(PresentationFor(false, false, {0, 0}, Screen, View).Present);
  EXPECT_FALSE(PresentationFor(false, false, {224, 168}, Screen, View).Present);
}
