// SPDX-License-Identifier: MIT
#include "frame/composition.h"

#include "overlays/overlays.h"
#include "scene/figures.h"
#include "scene/particles.h"
#include "scene/shapes.h"
#include "scene/timeline.h"

// Steps the particles, then draws a left scene, a right scene and the overlays into one buffer.
// The particles advance in every frame, whichever scene is showing, so skipped and drawn frames
// leave the same state.
void AdvanceSimulation() {
  UpdateParticles();
  SpawnParticle();
}

void ComposeFrame(int32_t FrameCount, TPixel* Buffer, TMusicPosition* Player) {
  AdvanceSimulation();

  // Frame 1000 gives 400 here, the tree, and 250 below, the square.
  const int32_t Left = FrameKey(FrameCount, 600);
  if (Left < 200) {
    DrawFountain(Buffer);
  } else if (Left < 400) {
    DrawCurveScene(FrameCount, Buffer);
  } else {
    DrawTreeScene(FrameCount, Buffer);
  }

  const int32_t Right = FrameKey(FrameCount, 750);
  if (Right < 150) {
    DrawHexagram(FrameCount, Buffer);
  } else if (Right < 300) {
    DrawSquare(FrameCount, Buffer);
  } else if (Right < 450) {
    DrawCross(FrameCount, Buffer);
  } else if (Right < 600) {
    DrawRibbon(FrameCount, Buffer);
  } else {
    DrawPixelGrid(FrameCount, Buffer);
  }

  DrawOverlays(FrameCount, Buffer, Player);
}
