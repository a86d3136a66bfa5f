// SPDX-License-Identifier: MIT
#include "platform/picture_fit.h"

#include <gtest/gtest.h>

// The 800 x 600 picture on outputs of every shape: as large as fits with 4:3 kept, centred; only
// an exact multiple counts as a whole-number scale.
TEST(PictureFit, FillsTheOutputKeepingTheAspect) {
  struct TCase {
    const char* Name;
    TSize Output;
    TPictureFit Expected;
  };
  const TCase Cases[] = {
      {"the mode itself", {800, 600}, {{0, 0, 800, 600}, 1}},
      {"1080p: by the height, pillarboxed", {1920, 1080}, {{240, 0, 1680, 1080}, 0}},
      {"twice the mode", {1600, 1200}, {{0, 0, 1600, 1200}, 2}},
      {"1920 x 1200: two, pillarboxed", {1920, 1200}, {{160, 0, 1760, 1200}, 2}},
      {"5:4: by the width, letterboxed", {1280, 1024}, {{0, 32, 1280, 992}, 0}},
      {"1366 x 768: an odd border puts the extra pixel right", {1366, 768}, {{171, 0, 1195, 768}, 0}},
      {"4k: 3.6", {3840, 2160}, {{480, 0, 3360, 2160}, 0}},
      {"three times, portrait: letterboxed", {2400, 4000}, {{0, 1100, 2400, 2900}, 3}},
      {"a tie rounds to even (601.5 -> 602)", {802, 1000}, {{0, 199, 802, 801}, 0}},
      {"smaller than the mode", {640, 480}, {{0, 0, 640, 480}, 0}},
  };
  for (const auto& C : Cases) EXPECT_EQ(FitPicture(TSize{800, 600}, C.Output), C.Expected) << C.Name;
}

// A part of the picture lands on the matching part of the destination, scaled with it.
TEST(PictureFit, ScalesPartsWithThePicture) {
  const TSize Picture{800, 600};
  const TPictureFit Twice = FitPicture(Picture, TSize{1920, 1200});
  EXPECT_EQ(ScaledRect(Twice, Picture, TRect{0, 0, 800, 600}), (TRect{160, 0, 1760, 1200}));
  EXPECT_EQ(ScaledRect(Twice, Picture, TRect{10, 20, 30, 600}), (TRect{180, 40, 220, 1200}));
  const TPictureFit Wide = FitPicture(Picture, TSize{1920, 1080});
  EXPECT_EQ(ScaledRect(Wide, Picture, TRect{0, 0, 800, 600}), Wide.Destination);
  // 1.8 times: 5 -> 9, 10 -> 18, 15 -> 27.
  EXPECT_EQ(ScaledRect(Wide, Picture, TRect{5, 10, 15, 15}), (TRect{249, 18, 267, 27}));
}
