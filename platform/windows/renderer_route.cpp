// SPDX-License-Identifier: MIT
#include "platform/renderer_route.h"

std::unique_ptr<TScreenRoute> RendererRoute(SDL_Renderer* /*Renderer*/) { return nullptr; }
