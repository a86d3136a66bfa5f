// SPDX-License-Identifier: MIT
#include "frame/frame_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "frame/frame_export.h"
#include "frame/memory_surface.h"
#include "raster/dxtraktor.h"
#include "scene/particles.h"
#include "tools/capture/capture_player.h"

namespace {

// Puts the frame cycle's globals back to their start values, since tests share one process.
void ResetFrameCycle() {
  FrameCount = 1;
  RowsPending = true;
  ResetParticles();
}

// A surface whose Lock delivers a pitch that changes from call to call.
class TChangingPitchSurface final : public TLockableSurface {
 public:
  TMemorySurface First{800, 600, 3328};
  // Tall enough for rows 832 pixels apart: the table built from the first pitch stays in force.
  TMemorySurface Second{800, 624, 3200};
  int Locks = 0;
  void FillColor(uint32_t Color) override { Current().FillColor(Color); }
  bool Lock(TSurfaceDesc& Desc) override { return Current().Lock(Desc); }
  void Unlock() override {
    Current().Unlock();
    ++Locks;
  }
  TMemorySurface& Current() { return Locks == 0 ? First : Second; }
};

}  // namespace

TEST(RenderFrame, CountsFramesFromOneAndBuildsTheRowTableOnce) {
  ResetFrameCycle();
  TChangingPitchSurface Surface;
  RenderFrame(Surface, nullptr);
  EXPECT_EQ(FrameCount, 2);
  EXPECT_FALSE(RowsPending);
  EXPECT_EQ(RowOffsets[1], 832);
  RenderFrame(Surface, nullptr);  // reports a 3200-byte pitch, which must not be looked at
  EXPECT_EQ(FrameCount, 3);
  EXPECT_EQ(RowOffsets[1], 832);
  EXPECT_EQ(RowOffsets[2047], 2047 * 832);
  EXPECT_FALSE(Surface.First.Locked());
  EXPECT_FALSE(Surface.Second.Locked());
}

TEST(RenderFrame, PaddedPitchGivesTheSamePicturesAsAPlainOne) {
  // The same frames rendered into a 3200-byte and a 3328-byte pitch must be identical.
  uint64_t Hashes[2][3];
  const int32_t Pitches[2] = {3200, 3328};
  for (int Run = 0; Run < 2; ++Run) {
    ResetFrameCycle();
    TMemorySurface Surface(800, 600, Pitches[Run]);
    for (int Frame = 0; Frame < 3; ++Frame) {
      RenderFrame(Surface, nullptr);
      Hashes[Run][Frame] = FrameHash(Surface);
    }
  }
  for (int Frame = 0; Frame < 3; ++Frame) EXPECT_EQ(Hashes[0][Frame], Hashes[1][Frame]) << Frame;
}

TEST(RenderFrame, FailedLockDrawsNothingAndKeepsTheCount) {
  ResetFrameCycle();
  TMemorySurface Surface(800, 600);
  Surface.FailNextLock();
  RenderFrame(Surface, nullptr);
  EXPECT_EQ(FrameCount, 1);
  EXPECT_EQ(Pixels, nullptr);
  EXPECT_TRUE(RowsPending);
  RenderFrame(Surface, nullptr);
  EXPECT_EQ(FrameCount, 2);
}

TEST(RenderFrame, StepsPastTheLargestCountToTheSmallest) {
  ResetFrameCycle();
  TMemorySurface Surface(800, 600);
  FrameCount = INT32_MAX;
  RenderFrame(Surface, nullptr);
  EXPECT_EQ(FrameCount, INT32_MIN);
  RenderFrame(Surface, nullptr);
  EXPECT_EQ(FrameCount, INT32_MIN + 1);
  ResetFrameCycle();
}

TEST(RenderFrame, ALayerErrorLeavesTheBackBufferUnlockedAndReachesTheCaller) {
  // A row table whose offsets overflow makes the fountain's first directed line raise.
  ResetFrameCycle();
  TMemorySurface Surface(800, 600);
  RowsPending = false;
  for (int32_t& Offset : RowOffsets) Offset = INT32_MAX - 10;
  EXPECT_THROW(RenderFrame(Surface, nullptr), TIntegerOverflow);
  EXPECT_FALSE(Surface.Locked());
  EXPECT_EQ(Pixels, nullptr);
  EXPECT_EQ(FrameCount, 1);
  ResetFrameCycle();
}

TEST(SkipFrames, ASeekDrawsTheSameFramesAsARunThatDrewEveryFrameBeforeIt) {
  // Frame 601 is the first after a whole fountain window and 7001 lies well past the 3000-frame
  // cycle, so particles alive across a seek and a generator that moved on are both covered.
  const int32_t Starts[] = {1, 2, 601, 7001};
  const int32_t Last = Starts[std::size(Starts) - 1] + 1;
  TMemorySurface Surface(800, 600);
  std::map<int32_t, uint64_t> FullRun;
  ResetFrameCycle();
  while (FrameCount <= Last) {
    const int32_t Frame = FrameCount;
    RenderFrame(Surface, nullptr);
    if (std::find(std::begin(Starts), std::end(Starts), Frame) != std::end(Starts) ||
        std::find(std::begin(Starts), std::end(Starts), Frame - 1) != std::end(Starts))
      FullRun[Frame] = FrameHash(Surface);
  }
  for (const int32_t Start : Starts) {
    ResetFrameCycle();
    SkipFrames(Start - 1);
    ASSERT_EQ(FrameCount, Start);
    for (const int32_t Frame : {Start, Start + 1}) {
      RenderFrame(Surface, nullptr);
      EXPECT_EQ(FrameHash(Surface), FullRun.at(Frame)) << "frame " << Frame << " after a seek to " << Start;
    }
  }
}

TEST(SeekFrameCycle, JumpsEitherWayDrawTheFramesOfAFullRun) {
  // Backwards past the cycle's start, back to the frame just drawn, forwards from a later frame.
  const int32_t Seeks[] = {7001, 2, 601, 601, 602, 1, 7001};
  TMemorySurface Surface(800, 600);
  std::map<int32_t, uint64_t> FullRun;
  ResetFrameCycle();
  while (FrameCount <= 7002) {
    const int32_t Frame = FrameCount;
    RenderFrame(Surface, nullptr);
    if (std::find(std::begin(Seeks), std::end(Seeks), Frame) != std::end(Seeks)) FullRun[Frame] = FrameHash(Surface);
  }
  ResetFrameCycle();
  for (const int32_t Frame : Seeks) {
    SeekFrameCycle(Frame);
    ASSERT_EQ(FrameCount, Frame);
    RenderFrame(Surface, nullptr);
    EXPECT_EQ(FrameHash(Surface), FullRun.at(Frame)) << "frame " << Frame;
  }
}

TEST(SkipFrames, WrapsTheCounterLikeRenderFrame) {
  ResetFrameCycle();
  FrameCount = INT32_MAX - 1;
  SkipFrames(3);
  EXPECT_EQ(FrameCount, INT32_MIN + 1);
}

// The whole cycle, with a countdown of 150 s, against the hashes stored beside the tests: every
// build (another compiler, another system such as Windows under Wine) is held to the same frames.
TEST(RenderFrame, DrawsTheFramesOfTheStoredHashes) {
  ResetFrameCycle();
  std::ifstream Stored(VELKOR_STORED_HASHES);
  ASSERT_TRUE(Stored) << VELKOR_STORED_HASHES;
  TMemorySurface Surface(800, 600);
  TCapturePlayer Player(150000);
  int32_t Number = 0, Differing = 0;
  std::string Expected;
  while (Stored >> Number >> Expected) {
    ASSERT_EQ(Number, FrameCount) << "the stored hashes skip a frame";
    Player.SetFrame(Number);
    RenderFrame(Surface, &Player);
    char Hash[17];
    std::snprintf(Hash, sizeof Hash, "%016" PRIx64, FrameHash(Surface));
    if (Expected != Hash && ++Differing <= 5)
      ADD_FAILURE() << "frame " << Number << ": " << Hash << ", stored " << Expected;
  }
  EXPECT_EQ(Number, 3000);
  EXPECT_EQ(Differing, 0) << "frames that differ from the stored hashes";
}
