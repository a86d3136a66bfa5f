#include "overlays/overlays.h"

void DrawOverlays(int32_t FrameCount, TPixel* Buffer, TMusicPosition* Player) {
  (void)FrameCount;
  (void)Buffer;
  (void)Player;
}
