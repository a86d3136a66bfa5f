// SPDX-License-Identifier: MIT
#include "scene/particles.h"

#include "raster/dxtraktor.h"
#include "raster/extended.h"
#include "raster/integer_arithmetic.h"
#include "scene/random.h"

TParticle Particles[ParticleCount] = {};

void UpdateParticles() {
  for (TParticle& P : Particles) {
    if (P.Alive) {
      --P.Life;
      if (P.Life == 0) P.Alive = false;
    }
    if (P.Alive) {
      P.X += P.VX;
      P.Y += P.VY;
    } else {
      P.X = EmitterX;
      P.Y = EmitterY;
    }
  }
}

void SpawnParticle() {
  // The search stops at 499, so the last record never comes alive; with at most 99 alive a free
  // record below it always exists.
  int32_t I = 0;
  while (Particles[I].Alive && I < ParticleCount - 1) ++I;
  if (I >= ParticleCount - 1) return;
  TParticle& P = Particles[I];
  P.Alive = true;
  P.X = EmitterX;
  P.Y = EmitterY;
  P.VX = RandomReal() * 4 - 2;
  P.VY = RandomReal() * 4 - 2;
  P.Life = RandomInteger(40) + 60;
}

void DrawFountain(TPixel* Buffer) {
  const int32_t EX = static_cast<int32_t>(EmitterX);
  const int32_t EY = static_cast<int32_t>(EmitterY);
  for (const TParticle& P : Particles) {
    const int32_t PX = RoundToInteger(P.X);
    const int32_t PY = RoundToInteger(P.Y);
    LineDirected(EX, EY, PX, PY, Buffer, static_cast<TPixel>(WrapMul(2, P.Life)));
    // Red FF, green falling with age, and a top byte that nobody displays.
    PutPixel(PX, PY, Buffer, static_cast<TPixel>(WrapMul(P.Life, 0x01FFFE00)));
  }
}

void ResetParticles() {
  for (TParticle& P : Particles) P = TParticle{};
  RandSeed = 0;
}
