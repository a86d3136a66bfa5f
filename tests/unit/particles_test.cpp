// SPDX-License-Identifier: MIT
#include "scene/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raster/dxtraktor.h"
#include "scene/random.h"
#include "tests/support/canvas.h"

namespace {

void SimulateFrame() {
  UpdateParticles();
  SpawnParticle();
}

int32_t AliveCount() {
  int32_t Count = 0;
  for (const TParticle& P : Particles) Count += P.Alive ? 1 : 0;
  return Count;
}

// The seed whose successor is Next, by the multiplier's inverse modulo 2^32.
uint32_t SeedBefore(uint32_t Next) {
  uint32_t Inverse = 1;
  for (int I = 0; I < 5; ++I) Inverse *= 2u - 0x08088405u * Inverse;
  return (Next - 1u) * Inverse;
}

}  // namespace

TEST(RandomGenerator, StartsAtZeroAndScalesBothDraws) {
  ResetParticles();
  EXPECT_EQ(RandSeed, 0u);
  EXPECT_EQ(RandomReal(), 0x1p-32);
  EXPECT_EQ(RandSeed, 1u);
  EXPECT_EQ(RandomReal(), 0x08088406 * 0x1p-32);
  EXPECT_EQ(RandSeed, 0x08088406u);
  EXPECT_EQ(RandomInteger(40), 34);  // high word of $DC6DAC1F * 40
  EXPECT_EQ(RandSeed, 0xDC6DAC1Fu);

  // At the largest seed: the real draw stays below 1, the integer draw is n - 1 (a remainder or the
  // low word would give something else).
  RandSeed = SeedBefore(0xFFFFFFFFu);
  EXPECT_EQ(RandomReal(), 1.0 - 0x1p-32);
  RandSeed = SeedBefore(0xFFFFFFFFu);
  EXPECT_EQ(RandomInteger(40), 39);
  RandSeed = SeedBefore(0x80000000u);
  EXPECT_EQ(RandomInteger(40), 20);
  ResetParticles();
}

TEST(Particles, FirstTwoFrames) {
  ResetParticles();
  SimulateFrame();
  EXPECT_EQ(RandSeed, 0xDC6DAC1Fu);
  EXPECT_TRUE(Particles[0].Alive);
  EXPECT_EQ(Particles[0].VX, -2 + 0x1p-30);
  EXPECT_NEAR(Particles[0].VY, -1.8744802419, 1e-10);
  EXPECT_EQ(Particles[0].Life, 94);
  EXPECT_EQ(Particles[0].X, 200.0);
  EXPECT_EQ(Particles[0].Y, 300.0);
  EXPECT_EQ(AliveCount(), 1);

  SimulateFrame();
  EXPECT_NEAR(Particles[0].X, 198.0, 1e-8);
  EXPECT_NEAR(Particles[0].Y, 298.12552, 1e-5);
  EXPECT_EQ(Particles[0].Life, 93);
  EXPECT_TRUE(Particles[1].Alive);
  EXPECT_NEAR(Particles[1].VX, -1.1896761395, 1e-10);
  EXPECT_NEAR(Particles[1].VY, -0.9083149312, 1e-10);
  EXPECT_EQ(Particles[1].Life, 86);
  EXPECT_EQ(AliveCount(), 2);
}

TEST(Particles, StateWhenTheFountainReturnsAtFrame600) {
  ResetParticles();
  for (int32_t Frame = 1; Frame <= 600; ++Frame) SimulateFrame();
  EXPECT_EQ(AliveCount(), 83);
  EXPECT_NEAR(Particles[0].X, 122.546, 5e-4);
  EXPECT_NEAR(Particles[0].Y, 360.243, 5e-4);
  EXPECT_EQ(Particles[0].Life, 22);

  // 3 draws a frame, no more, no fewer.
  uint32_t Seed = 0;
  for (int Draw = 0; Draw < 3 * 600; ++Draw) Seed = Seed * 0x08088405u + 1u;
  EXPECT_EQ(RandSeed, Seed);
}

TEST(Particles, KeepTheirInvariantsOverManyFrames) {
  ResetParticles();
  for (int32_t Frame = 1; Frame <= 3000; ++Frame) {
    SimulateFrame();
    const int32_t Alive = AliveCount();
    ASSERT_LE(Alive, 99) << Frame;
    if (Frame >= 60) {
      ASSERT_GE(Alive, 60) << Frame;
    }
    ASSERT_FALSE(Particles[ParticleCount - 1].Alive);
    for (int32_t I = 0; I < ParticleCount; ++I) {
      const TParticle& P = Particles[I];
      if (!P.Alive) {
        ASSERT_EQ(P.Life, 0) << Frame << " record " << I;
        ASSERT_EQ(P.X, 200.0);
        ASSERT_EQ(P.Y, 300.0);
        continue;
      }
      ASSERT_LT(I, 99) << Frame;
      ASSERT_GE(P.Life, 1);
      ASSERT_LE(P.Life, 99);
      ASSERT_GE(P.VX, -2.0);
      ASSERT_LT(P.VX, 2.0);
      ASSERT_GE(P.VY, -2.0);
      ASSERT_LT(P.VY, 2.0);
      ASSERT_GE(P.X, 4.0);
      ASSERT_LT(P.X, 396.0);
      ASSERT_GE(P.Y, 104.0);
      ASSERT_LT(P.Y, 496.0);
    }
  }
}

TEST(Particles, LiveForTheirLifeAndFreedRecordIsTakenAgainAtOnce) {
  // Record 0 is spawned in frame 1 with life 94: alive in frames 1 to 94, it moves 93 times, and
  // frame 95's update frees it for that frame's spawn, which takes the lowest free record.
  ResetParticles();
  SimulateFrame();
  const TParticle First = Particles[0];
  double X = First.X;
  double Y = First.Y;
  for (int32_t Frame = 2; Frame <= 94; ++Frame) {
    SimulateFrame();
    X += First.VX;
    Y += First.VY;
    ASSERT_TRUE(Particles[0].Alive) << Frame;
    ASSERT_EQ(Particles[0].VX, First.VX);
    ASSERT_EQ(Particles[0].VY, First.VY);
  }
  EXPECT_EQ(Particles[0].Life, 1);
  EXPECT_EQ(Particles[0].X, X);
  EXPECT_EQ(Particles[0].Y, Y);

  UpdateParticles();
  EXPECT_FALSE(Particles[0].Alive);
  EXPECT_EQ(Particles[0].X, 200.0);  // no last move
  EXPECT_EQ(Particles[0].Y, 300.0);
  SpawnParticle();
  EXPECT_TRUE(Particles[0].Alive);
  EXPECT_NE(Particles[0].VX, First.VX);
  EXPECT_GE(Particles[0].Life, 60);
}

TEST(Particles, SpawnSkipsTheLastRecord) {
  ResetParticles();
  for (int32_t I = 0; I < ParticleCount - 1; ++I) Particles[I] = TParticle{true, 0, 0, 200, 300, 5};
  SpawnParticle();
  EXPECT_FALSE(Particles[ParticleCount - 1].Alive);
  EXPECT_EQ(RandSeed, 0u);  // nothing spawned, nothing drawn from the generator
  ResetParticles();
}

TEST(Fountain, DrawsTrailsThenHeadsAndLeavesTheEmitterBlack) {
  TTestCanvas Canvas;
  ResetParticles();
  SimulateFrame();
  DrawFountain(Canvas.Buffer);
  // The new particle sits on the emitter, which the free records after it paint black.
  EXPECT_TRUE(Canvas.PixelsNot().empty());

  SimulateFrame();
  Canvas.Clear();
  DrawFountain(Canvas.Buffer);
  // Record 0 at (198, 298) with life 93: trail 2 * 93, head 93 * $01FFFE00 (red, green 70, top 185).
  EXPECT_EQ(Canvas.PixelsNot(), (TPoints{{199, 299}, {198, 298}}));
  EXPECT_EQ(Canvas.At(199, 299), 186u);
  EXPECT_EQ(Canvas.At(198, 298), 0xB9FF4600u);
  EXPECT_TRUE(Canvas.GuardIntact());
}

TEST(Fountain, StaysInTheLeftHalfOfTheView) {
  TTestCanvas Canvas;
  ResetParticles();
  for (int32_t Frame = 1; Frame <= 600; ++Frame) {
    SimulateFrame();
    if (Frame % 50 == 0) DrawFountain(Canvas.Buffer);
  }
  const TPoints Drawn = Canvas.PixelsNot();
  EXPECT_FALSE(Drawn.empty());
  for (auto [X, Y] : Drawn) {
    ASSERT_LT(X, 400);
    ASSERT_GE(Y, 104);
    ASSERT_LT(Y, 496);
  }
  EXPECT_TRUE(Canvas.GuardIntact());
  // A trail is blue only and at most 198; a head is red FF with no blue.
  for (auto [X, Y] : Drawn) {
    const TPixel C = Canvas.At(X, Y);
    ASSERT_TRUE(C <= 198 || (C & 0x00FF00FFu) == 0x00FF0000u) << std::hex << C;
  }
}
