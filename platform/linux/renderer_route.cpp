// SPDX-License-Identifier: MIT
#include "platform/renderer_route.h"

#include "platform/sdl_renderer_screen.h"

// Wraps the renderer in a new TRendererScreen that the caller owns.
std::unique_ptr<TScreenRoute> RendererRoute(SDL_Renderer* Renderer) {
  return std::make_unique<TRendererScreen>(Renderer);
}
