#include "scene/figures.h"

void DrawCurveScene(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
void DrawTreeScene(int32_t FrameCount, TPixel* Buffer) { (void)FrameCount; (void)Buffer; }
