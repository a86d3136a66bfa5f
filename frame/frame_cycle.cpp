// SPDX-License-Identifier: MIT
#include "frame/frame_cycle.h"

#include "frame/composition.h"
#include "raster/dxtraktor.h"
#include "raster/integer_arithmetic.h"
#include "scene/particles.h"

// Runs the frame cycle over state shared by the whole program: the frame number, the locked pixels
// and their description. Drawing and skipping both step the particles once per frame number, which
// keeps the two in agreement.
int32_t FrameCount = 1;
TPixel* Pixels = nullptr;
TSurfaceDesc SurfaceDesc;

namespace {

// Unlocks the back buffer on every way out of the composition, exceptions included.
class TLockedFrame {
 public:
  explicit TLockedFrame(TLockableSurface& Surface) : Surface_(Surface) {}
  ~TLockedFrame() {
    // The pointer is cleared before unlocking, so it does not outlast the lock.
    Pixels = nullptr;
    Surface_.Unlock();
  }
  TLockedFrame(const TLockedFrame&) = delete;
  TLockedFrame& operator=(const TLockedFrame&) = delete;

 private:
  TLockableSurface& Surface_;
};

}  // namespace

void RenderFrame(TLockableSurface& BackBuffer, TMusicPosition* Player) {
  FillSurface(0, BackBuffer);
  SurfaceDesc = TSurfaceDesc{};
  if (!BackBuffer.Lock(SurfaceDesc)) return;
  {
    // Constructed only after Lock succeeded, so a failed Lock is never paired with an Unlock.
    TLockedFrame Locked(BackBuffer);
    Pixels = SurfaceDesc.Surface;
    if (RowsPending) BuildRowOffsets(SurfaceDesc.Pitch);
    ComposeFrame(FrameCount, Pixels, Player);
  }
  FrameCount = WrapAdd(FrameCount, 1);
}

int32_t LastRenderedFrame() { return WrapSub(FrameCount, 1); }

void SkipFrames(int32_t Count) {
  for (int32_t I = 0; I < Count; ++I) {
    AdvanceSimulation();
    FrameCount = WrapAdd(FrameCount, 1);
  }
}

void SeekFrameCycle(int32_t NextFrame) {
  if (NextFrame < FrameCount) {
    ResetParticles();
    FrameCount = 1;
  }
  // From frame 100 back to 40, the count restarts at 1 and 39 frames are skipped.
  SkipFrames(NextFrame - FrameCount);
}
