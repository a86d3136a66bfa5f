/*
 * Accepts a frame's arguments and returns without drawing or reading anything.
 */
#include "scene/composition.h"

void ComposeFrame(int32_t FrameCount, TPixel* Buffer, TMusicPosition* Player) {
  (void)FrameCount;
  (void)Buffer;
  (void)Player;
}
