// SPDX-License-Identifier: MIT
#include "bench/sdl_software_renderer.h"

#include <SDL.h>

#include <vector>

#include "platform/sdl_frame_format.h"
#include "raster/view_size.h"

// Draws lines and triangles through one SDL renderer bound to one in-memory surface. Construction
// can leave either pointer null and the drawing methods don't check, so callers test Ok() first.
// Drawn pixels are certain to be in the surface only after Flush().
TSoftwareRendererPeer::TSoftwareRendererPeer() {
  Surface_ = SDL_CreateRGBSurfaceWithFormat(0, ViewWidth, ViewHeight, 32, FramePixelFormat);
  if (Surface_) Renderer_ = SDL_CreateSoftwareRenderer(Surface_);
}

TSoftwareRendererPeer::~TSoftwareRendererPeer() {
  // The renderer goes first because it draws into the surface.
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  if (Surface_) SDL_FreeSurface(Surface_);
}

void TSoftwareRendererPeer::Clear() {
  SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
  SDL_RenderClear(Renderer_);
}

void TSoftwareRendererPeer::DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color) {
  // Each cast keeps the low eight bits: 0x00112233 gives 0x11, 0x22, 0x33.
  SDL_SetRenderDrawColor(Renderer_, static_cast<Uint8>(Color >> 16), static_cast<Uint8>(Color >> 8),
                         static_cast<Uint8>(Color), 255);
  SDL_RenderDrawLine(Renderer_, X1, Y1, X2, Y2);
}

void TSoftwareRendererPeer::DrawTriangles(const TPeerVertex* Vertices, int32_t Count) {
  std::vector<SDL_Vertex> Converted(static_cast<size_t>(Count));
  for (int32_t I = 0; I < Count; ++I) {
    const uint32_t C = Vertices[I].Color;
    Converted[static_cast<size_t>(I)] =
        SDL_Vertex{{Vertices[I].X, Vertices[I].Y},
                   {static_cast<Uint8>(C >> 16), static_cast<Uint8>(C >> 8), static_cast<Uint8>(C), 255},
                   {0, 0}};
  }
  // Without an index array, SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(Renderer_, nullptr, Converted.data(), Count, nullptr, 0);
}

void TSoftwareRendererPeer::Flush() { SDL_RenderFlush(Renderer_); }
