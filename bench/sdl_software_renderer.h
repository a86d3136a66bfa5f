// SPDX-License-Identifier: MIT
// A peer for the benchmarks: SDL's own software renderer drawing into a view-sized XRGB8888 surface
// in memory, so that our raster routines can be timed against what a developer would reach for.
// Not used by the program. Ok() is false when SDL could not create the surface or the renderer.
#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Renderer;

struct TPeerVertex {
  float X, Y;
  uint32_t Color;  // 00RRGGBB
};

class TSoftwareRendererPeer {
 public:
  TSoftwareRendererPeer();
  ~TSoftwareRendererPeer();
  TSoftwareRendererPeer(const TSoftwareRendererPeer&) = delete;
  TSoftwareRendererPeer& operator=(const TSoftwareRendererPeer&) = delete;

  bool Ok() const { return Renderer_ != nullptr; }
  void Clear();
  void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color);
  // Count vertices, three per triangle.
  void DrawTriangles(const TPeerVertex* Vertices, int32_t Count);
  // SDL queues drawing commands; this makes it carry them out.
  void Flush();

 private:
  SDL_Surface* Surface_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
};
