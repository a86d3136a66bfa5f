#include "scene/particles.h"

void UpdateParticles() {}
void SpawnParticle() {}
void DrawFountain(TPixel* Buffer) { (void)Buffer; }
