// SPDX-License-Identifier: MIT
// The scaled full screen on a renderer against the software scaler, both by the fitting rule: on
// SDL's offscreen video driver with OpenGL (Mesa's llvmpipe here: a real OpenGL, though one the
// program leaves to the software path, as it costs more). Skipped where no such renderer can be made.
#include "platform/sdl_gpu_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/picture_scaler.h"
#include "platform/testing/offscreen_renderer.h"
#include "raster/display_surface.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A frame of single-pixel detail: every pixel unlike its neighbours.
std::vector<uint32_t> DetailedFrame(TSize Size) {
  std::vector<uint32_t> Pixels(static_cast<size_t>(Size.Width) * Size.Height);
  uint32_t State = 12345;
  for (auto& Pixel : Pixels) {
    State = State * 1103515245u + 12345u;
    Pixel = (State >> 8) & 0xFFFFFF;
  }
  return Pixels;
}

}  // namespace

TEST(GpuScreen, DrawsWhatTheSoftwareScalerDraws) {
  struct TCase {
    const char* Name;
    TSize Output;
    int Tolerance;  // per channel: a GPU's bilinear weights are not ours to the last bit
  };
  const TCase Cases[] = {
      {"two times, exactly", {1600, 1200}, 0},
      {"1080p: sharp bilinear from two times", {1920, 1080}, 3},
      {"1366 x 768: sharp bilinear, an odd border", {1366, 768}, 3},
  };
  const TSize Mode{800, 600};
  const std::vector<uint32_t> Frame = DetailedFrame(Mode);
  const TSurfaceView View{Frame.data(), Mode.Width * 4, Mode.Width, Mode.Height};
  for (const auto& C : Cases) {
    std::vector<uint32_t> Shown;
    std::string Error;
    {
#if defined(__SANITIZE_ADDRESS__)
      // Mesa's OpenGL keeps some of what it allocates and is unloaded before the leak check, which
      // then cannot even name it: its allocations are not ours to check.
      const __lsan::ScopedDisabler NotChecked;
#endif
      if (!RenderOffscreen(View, Mode, C.Output, Shown, Error)) GTEST_SKIP() << Error;
    }
    std::vector<uint32_t> Expected(Shown.size(), 0);
    const TPictureFit Fit = FitPicture(Mode, C.Output);
    TPictureScaler(Mode, Fit).Scale(Frame.data(), Mode.Width * 4, Expected.data(), C.Output.Width * 4);
    int Worst = 0;
    for (size_t I = 0; I < Shown.size(); ++I)
      for (int Shift = 0; Shift < 24; Shift += 8)
        Worst = std::max(Worst, std::abs(static_cast<int>((Shown[I] >> Shift) & 0xFF) -
                                         static_cast<int>((Expected[I] >> Shift) & 0xFF)));
    EXPECT_LE(Worst, C.Tolerance) << C.Name;
  }
}

// The question changes nothing on the screen, and Mesa's CPU rasterizers are not taken for a GPU.
TEST(GpuScreen, AskingWhetherARendererIsAGpuDrawsNothing) {
#if defined(__SANITIZE_ADDRESS__)
  const __lsan::ScopedDisabler NotChecked;
#endif
  const TSize Output{64, 48};
  const TOffscreenRenderer Offscreen(Output);
  if (!Offscreen.Renderer()) GTEST_SKIP() << Offscreen.Error();
  Offscreen.Show(0x123456);
  const bool Gpu = IsHardwareRenderer(Offscreen.Renderer());
  std::vector<uint32_t> Shown;
  ASSERT_TRUE(Offscreen.Read(Shown));
  EXPECT_EQ(std::count(Shown.begin(), Shown.end(), 0x123456u), static_cast<std::ptrdiff_t>(Shown.size()));
  const std::string Driver = Offscreen.Driver();
  if (Driver.find("llvmpipe") != std::string::npos) {
    EXPECT_FALSE(Gpu) << Driver;
  }
}
