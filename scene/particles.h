// The particle fountain: 500 particle records simulated in every frame, drawn in the fountain's window.
#pragma once

#include <cstdint>

#include "raster/traktor.h"

void UpdateParticles();
void SpawnParticle();
void DrawFountain(TPixel* Buffer);
