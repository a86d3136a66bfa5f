// SPDX-License-Identifier: MIT
#include "frame/picture_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "frame/picture_scaler.h"
#include "frame/row_scaler.h"
#include "tests/support/row_ways.h"

namespace {

constexpr auto Nearest = TScaleFilter::Nearest;
constexpr auto Sharp = TScaleFilter::SharpBilinear;

}  // namespace

// The 800 x 600 picture on outputs of every shape: as large as fits with 4:3 kept, centred; an
// exact multiple in nearest pixels, any other scale sharp bilinear from the next whole number. The
// table is the page's too.
TEST(PictureFit, FillsTheOutputKeepingTheAspect) {
  std::ifstream Table(VELKOR_PICTURE_FITS);
  ASSERT_TRUE(Table) << VELKOR_PICTURE_FITS;
  int Cases = 0;
  for (std::string Line; std::getline(Table, Line);) {
    if (Line.empty() || Line[0] == '#') continue;
    std::istringstream Fields(Line);
    TSize Output;
    TPictureFit Expected;
    TRect& D = Expected.Destination;
    std::string Filter, Name;
    Fields >> Output.Width >> Output.Height >> D.Left >> D.Top >> D.Right >> D.Bottom >> Expected.Prescale >> Filter;
    ASSERT_TRUE(Fields) << Line;
    std::getline(Fields >> std::ws, Name);
    ASSERT_TRUE(Filter == "nearest" || Filter == "sharp") << Line;
    Expected.Filter = Filter == "nearest" ? Nearest : Sharp;
    EXPECT_EQ(FitPicture(TSize{800, 600}, Output), Expected) << Name;
    ++Cases;
  }
  EXPECT_GT(Cases, 0) << "no cases in " << VELKOR_PICTURE_FITS;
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

namespace {

// An asymmetric picture of W x H pixels: every pixel, and every byte of it, differs from its
// neighbours, so that a swapped axis, a shifted row or swapped bytes cannot pass.
std::vector<uint32_t> TestPicture(int32_t W, int32_t H) {
  std::vector<uint32_t> Pixels(static_cast<size_t>(W) * H);
  uint32_t State = 12345;
  for (auto& Pixel : Pixels) {
    State = State * 1103515245u + 12345u;
    Pixel = (State >> 8) & 0xFFFFFFu;
  }
  return Pixels;
}

// The rule done the long way: the picture scaled up Prescale times into a picture of its own
// (nearest), then each destination pixel sampled bilinearly from it in floating point.
std::vector<uint32_t> Reference(const std::vector<uint32_t>& Picture, TSize Size, const TPictureFit& Fit) {
  const int32_t N = Fit.Prescale, BigW = Size.Width * N, BigH = Size.Height * N;
  std::vector<uint32_t> Big(static_cast<size_t>(BigW) * BigH);
  for (int32_t Y = 0; Y < BigH; ++Y)
    for (int32_t X = 0; X < BigW; ++X)
      Big[static_cast<size_t>(Y) * BigW + X] = Picture[static_cast<size_t>(Y / N) * Size.Width + X / N];
  const int32_t W = Fit.Destination.Right - Fit.Destination.Left, H = Fit.Destination.Bottom - Fit.Destination.Top;
  std::vector<uint32_t> Out(static_cast<size_t>(W) * H);
  for (int32_t V = 0; V < H; ++V) {
    const double Ty = std::max(0.0, (V + 0.5) * BigH / H - 0.5);
    const auto Y0 = static_cast<int32_t>(Ty);
    const int32_t Y1 = std::min(Y0 + 1, BigH - 1);
    for (int32_t U = 0; U < W; ++U) {
      const double Tx = std::max(0.0, (U + 0.5) * BigW / W - 0.5);
      const auto X0 = static_cast<int32_t>(Tx);
      const int32_t X1 = std::min(X0 + 1, BigW - 1);
      uint32_t Pixel = 0;
      for (int Shift = 0; Shift < 32; Shift += 8) {
        const auto At = [&](int32_t X, int32_t Y) { return (Big[static_cast<size_t>(Y) * BigW + X] >> Shift) & 0xFF; };
        const double Top = At(X0, Y0) + (Tx - X0) * (double(At(X1, Y0)) - At(X0, Y0));
        const double Bottom = At(X0, Y1) + (Tx - X0) * (double(At(X1, Y1)) - At(X0, Y1));
        Pixel |= static_cast<uint32_t>(std::llrint(Top + (Ty - Y0) * (Bottom - Top))) << Shift;
      }
      Out[static_cast<size_t>(V) * W + U] = Pixel;
    }
  }
  return Out;
}

}  // namespace

// The scaler against the long way, on outputs that need each case: whole scales exactly, the
// others within the fixed point's rounding (two steps of 1/256 at most, one per axis); only the
// destination is written.
TEST_P(RowWays, ScalesAsTheRuleSaysAndOnlyTheDestination) {
  struct TCase {
    const char* Name;
    TSize Picture, Output;
  };
  const TCase Cases[] = {
      {"whole: 3 times, pillarboxed", {8, 6}, {30, 18}},
      {"1.8 (1080 lines from 600)", {20, 15}, {50, 27}},
      {"3.6 (4k)", {10, 6}, {44, 22}},
      {"1.25, letterboxed", {16, 12}, {20, 40}},
      {"smaller than the picture", {16, 12}, {9, 7}},
      {"the demo's frame at 1920 x 1080", {800, 600}, {1920, 1080}},
      {"the demo's frame at 1.5 (1200 x 900)", {800, 600}, {1200, 900}},
  };
  constexpr uint32_t Untouched = 0xDEADBEEF;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::vector<uint32_t> Picture = TestPicture(C.Picture.Width, C.Picture.Height);
    const TPictureFit Fit = FitPicture(C.Picture, C.Output);
    // A padded output pitch, as window surfaces may have.
    const int32_t Pitch = C.Output.Width + 3;
    std::vector<uint32_t> Output(static_cast<size_t>(Pitch) * C.Output.Height, Untouched);
    TPictureScaler Scaler(C.Picture, Fit, Kernels());
    Scaler.Scale(Picture.data(), C.Picture.Width * 4, Output.data(), Pitch * 4);
    const std::vector<uint32_t> Expected = Reference(Picture, C.Picture, Fit);
    const TRect& D = Fit.Destination;
    int32_t WorstStep = 0;
    for (int32_t Y = 0; Y < C.Output.Height; ++Y)
      for (int32_t X = 0; X < Pitch; ++X) {
        const uint32_t Got = Output[static_cast<size_t>(Y) * Pitch + X];
        if (X < D.Left || X >= D.Right || Y < D.Top || Y >= D.Bottom) {
          ASSERT_EQ(Got, Untouched) << "outside the destination at " << X << ", " << Y;
          continue;
        }
        const uint32_t Want = Expected[static_cast<size_t>(Y - D.Top) * (D.Right - D.Left) + X - D.Left];
        for (int Shift = 0; Shift < 32; Shift += 8)
          WorstStep = std::max(WorstStep, std::abs(int32_t(Got >> Shift & 0xFF) - int32_t(Want >> Shift & 0xFF)));
      }
    EXPECT_LE(WorstStep, Fit.Filter == TScaleFilter::Nearest ? 0 : 2);
  }
}

// A row scaled across gives each output pixel its tap's source, or the two blended byte by byte
// and rounded, at every width the fitting rule makes of 800 pixels.
TEST_P(RowWays, ScalesARowByItsTaps) {
  const std::vector<uint32_t> Row = TestPicture(800, 1);
  for (const int32_t Width : {640, 800, 1024, 1082, 1170, 1200, 1280, 1440, 1600, 2880, 3000}) {
    SCOPED_TRACE(testing::Message() << Width << " wide");
    const int32_t Prescale = std::max(1, (Width + 799) / 800);
    const auto Taps = TPictureScaler::Taps(800, Width, Prescale);
    const TRowScaler Scaler(Taps, 800, Kernels());
    std::vector<uint32_t> Out(static_cast<size_t>(Scaler.OutputRoom()));
    Scaler.Scale(Row.data(), Out.data());
    for (int32_t X = 0; X < Width; ++X) {
      const auto& Tap = Taps[static_cast<size_t>(X)];
      for (int Shift = 0; Shift < 32; Shift += 8) {
        const uint32_t A = Row[static_cast<size_t>(Tap.First)] >> Shift & 0xFF;
        const uint32_t B = Tap.Weight == 0 ? 0 : Row[static_cast<size_t>(Tap.First) + 1] >> Shift & 0xFF;
        ASSERT_EQ(Out[static_cast<size_t>(X)] >> Shift & 0xFF, (A * (256 - Tap.Weight) + B * Tap.Weight + 128) >> 8)
            << "at " << X;
      }
    }
  }
}

// Output rows blended byte by byte and rounded, and copied, at weights from the least to the most,
// over lengths shorter and longer than a block with a remainder, and from every alignment of the
// output within a block: nothing before or after the row is written.
TEST_P(RowWays, BlendsAndCopiesRowsWhateverTheirAlignment) {
  constexpr int32_t Longest = 70, Room = Longest + 16;
  const std::vector<uint32_t> Above = TestPicture(Longest, 1), Below = TestPicture(Longest, 2);
  constexpr uint32_t Untouched = 0xDEADBEEF;
  for (const int32_t Pixels : {3, 37, Longest})
    for (int32_t Offset = 0; Offset < 16; ++Offset)
      for (const uint32_t Weight : {0u, 1u, 77u, 128u, 200u, 255u}) {
        SCOPED_TRACE(testing::Message() << Pixels << " pixels at " << Offset << ", weight " << Weight);
        alignas(64) uint32_t Out[Room];
        std::fill(std::begin(Out), std::end(Out), Untouched);
        if (Weight == 0)
          CopyRow(Above.data(), Out + Offset, Pixels, Kernels());
        else
          BlendRows(Above.data(), Below.data() + Longest, Weight, Out + Offset, Pixels, Kernels());
        FinishRows(Kernels());
        for (int32_t X = 0; X < Room; ++X) {
          const uint32_t Got = Out[X];
          if (X < Offset || X >= Offset + Pixels) {
            ASSERT_EQ(Got, Untouched) << "written at " << X;
            continue;
          }
          for (int Shift = 0; Shift < 32; Shift += 8) {
            const uint32_t A = Above[static_cast<size_t>(X - Offset)] >> Shift & 0xFF;
            const uint32_t B = Below[static_cast<size_t>(Longest + X - Offset)] >> Shift & 0xFF;
            ASSERT_EQ(Got >> Shift & 0xFF, (A * (256 - Weight) + B * Weight + 128) >> 8) << "at " << X;
          }
        }
      }
}

// Every picture pixel the same size on the output: along each axis an edge between two picture
// pixels is soft over one output pixel at most (none past the last), each picture pixel shows whole
// as often as any other within one, none is lost, and only a whole scale has no soft edges.
TEST(PictureScaler, ShowsEveryPicturePixelTheSameSize) {
  for (const TSize Output : {TSize{1920, 1080}, TSize{3840, 2160}, TSize{1366, 768}, TSize{1024, 768}, TSize{1200, 900},
                             TSize{1600, 1200}}) {
    SCOPED_TRACE(testing::Message() << Output.Width << " x " << Output.Height);
    const TPictureFit Fit = FitPicture(TSize{800, 600}, Output);
    const int32_t Width = Fit.Destination.Right - Fit.Destination.Left;
    const auto Columns = TPictureScaler::Taps(800, Width, Fit.Prescale);
    std::vector<int32_t> Mixed(800, 0), Whole(800, 0);
    for (const auto& Tap : Columns) ++(Tap.Weight ? Mixed : Whole)[static_cast<size_t>(Tap.First)];
    EXPECT_EQ(Mixed[799], 0) << "a soft edge past the last pixel";
    for (int32_t X = 0; X < 800; ++X) {
      EXPECT_LE(Mixed[static_cast<size_t>(X)], 1) << "between " << X << " and " << X + 1;
      const int32_t Shown = Whole[static_cast<size_t>(X)] + Mixed[static_cast<size_t>(X)] +
                            (X > 0 ? Mixed[static_cast<size_t>(X) - 1] : 0);
      EXPECT_GE(Shown, 1) << "picture pixel " << X << " is lost";
      // At one and a half times or more a pixel is wider than its two soft edges.
      if (2 * Width >= 3 * 800) {
        EXPECT_GE(Whole[static_cast<size_t>(X)], 1) << "picture pixel " << X;
      }
    }
    const auto [Fewest, Most] = std::minmax_element(Whole.begin(), Whole.end());
    EXPECT_LE(*Most - *Fewest, 1);
    const bool WholeScale = Width % 800 == 0;
    EXPECT_EQ(std::count(Mixed.begin(), Mixed.end(), 0) == 800, WholeScale) << "soft edges only off whole scales";
  }
}
