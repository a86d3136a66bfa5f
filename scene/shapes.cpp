#include "scene/shapes.h"

void DrawHexagram(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
void DrawSquare(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
void DrawCross(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
void DrawRibbon(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
void DrawPixelGrid(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
