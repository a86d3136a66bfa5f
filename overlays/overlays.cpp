// SPDX-License-Identifier: MIT
#include "overlays/overlays.h"

#include "overlays/credits.h"
#include "overlays/fractals.h"
#include "overlays/music_clock.h"
#include "overlays/scroller.h"
#include "overlays/titles.h"

// Paints the overlays one after another into the same buffer, so a later one covers an earlier one
// where they overlap.
void DrawOverlays(int32_t FrameCount, TPixel* Buffer, TMusicPosition* Player) {
  DrawScroller(FrameCount, Buffer);
  // Has to follow the scroller, whose end characters it blacks out.
  DrawEdgeMasks(Buffer);
  DrawMusicClock(Player, Buffer);
  DrawJuliaThumbnail(FrameCount, Buffer);
  DrawMandelbrotThumbnail(FrameCount, Buffer);
  DrawTitle(FrameCount, Buffer);
  DrawCreditLine(FrameCount, Buffer);
}
