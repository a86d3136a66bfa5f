// SPDX-License-Identifier: MIT
// Prints a digest of the picture scaled by the fitting rule onto outputs of each kind (whole
// scales, sharp bilinear up and down), one line each, so that an x86-64 build and an arm64 build
// (whose rows go the byte way, vectorized for NEON) can be compared. Every vector way this build
// and processor have must give the one-by-one bytes, or it exits 1. Built and run by
// tests/e2e/arm64_test.sh, natively and under qemu.
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "frame/frame_export.h"
#include "frame/picture_scaler.h"
#include "frame/row_scaler.h"

namespace {

// The pixels' bytes as memory holds them (lowest first on both processors), hashed as frames are.
uint64_t Digest(const std::vector<uint32_t>& Pixels) {
  return Fnv1a({reinterpret_cast<const uint8_t*>(Pixels.data()), Pixels.size() * sizeof(uint32_t)});
}

std::vector<uint32_t> Scaled(const std::vector<uint32_t>& Picture, TSize Size, TSize Output,
                             const TRowKernels* Kernels) {
  std::vector<uint32_t> Out(static_cast<size_t>(Output.Width) * Output.Height);
  TPictureScaler(Size, FitPicture(Size, Output), Kernels)
      .Scale(Picture.data(), Size.Width * 4, Out.data(), Output.Width * 4);
  return Out;
}

}  // namespace

int main() {
  const TSize Size{800, 600};
  std::vector<uint32_t> Picture(static_cast<size_t>(Size.Width) * Size.Height);
  uint32_t State = 12345;
  for (auto& Pixel : Picture) {
    State = State * 1103515245u + 12345u;
    Pixel = (State >> 8) & 0xFFFFFFu;
  }
  int Status = 0;
  for (const TSize Output :
       {TSize{1600, 1200}, TSize{1920, 1080}, TSize{1200, 900}, TSize{1366, 768}, TSize{3840, 2160}, TSize{640, 480}}) {
    const std::vector<uint32_t> OneByOne = Scaled(Picture, Size, Output, nullptr);
    for (const int32_t Lanes : {16, 8}) {
      const TRowKernels* Kernels = RowKernelsFor(Lanes);
      if (Kernels != nullptr && Scaled(Picture, Size, Output, Kernels) != OneByOne) {
        std::fprintf(stderr, "%d x %d: %d pixels at a time differ from one by one\n", Output.Width, Output.Height,
                     Lanes);
        Status = 1;
      }
    }
    std::printf("%d x %d %016" PRIx64 "\n", Output.Width, Output.Height, Digest(OneByOne));
  }
  return Status;
}
