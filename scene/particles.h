// SPDX-License-Identifier: MIT
// The particle fountain: 500 particle records simulated in every frame, drawn in the fountain's window.
// Particles fly in straight lines from the emitter (200, 300), each drawn as a blue trail back to
// the emitter and a red-to-yellow head pixel. Nothing here fails; positions stay inside x 4..396,
// y 104..496, so every pixel lies in the view.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

struct TParticle {
  bool Alive;
  double VX, VY;  // pixels per frame, each in [-2, 2)
  double X, Y;
  int32_t Life;  // frames left; 0 exactly when not alive
};

constexpr int32_t ParticleCount = 500;
constexpr double EmitterX = 200.0;
constexpr double EmitterY = 300.0;

extern TParticle Particles[ParticleCount];

// Ages every record; live ones move by their velocity, dead ones (and those dying now) sit at the emitter.
void UpdateParticles();
// Brings the lowest free record below 499 to life with three draws of the random generator.
void SpawnParticle();
// Draws all 500 records, live or not, each trail before its head.
void DrawFountain(TPixel* Buffer);

// Puts the records and the random seed back to their program-start state (for tests, which share
// one process).
void ResetParticles();
