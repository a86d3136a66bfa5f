// SPDX-License-Identifier: MIT
// The route that presents a window through its renderer (TRendererScreen), where the build has
// SDL's renderer at all: Linux, for SDL's Wayland backend. The Windows build has it turned off and
// presents through window surfaces only, so there the route is not compiled and RendererRoute
// answers nullptr.
#pragma once

#include <memory>

#include "platform/screen_route.h"

struct SDL_Renderer;

std::unique_ptr<TScreenRoute> RendererRoute(SDL_Renderer* Renderer);
