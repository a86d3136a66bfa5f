// SPDX-License-Identifier: MIT
#include "platform/surface_route.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl_frame_format.h"

// Presents each copy at once on the window's surface, which is asked of SDL anew every time
// because a resize replaces it. BltFast writes the pixels itself where the surface has the mode's
// size and otherwise leaves them to Scaled_; either way it then pushes just the changed rectangle
// to the window. Without a surface nothing is drawn, and SurfaceSize gives 0 x 0.
TSize TSurfaceRoute::SurfaceSize() const {
  const SDL_Surface* Surface = SDL_GetWindowSurface(Window_);
  return Surface ? TSize{Surface->w, Surface->h} : TSize{0, 0};
}

void TSurfaceRoute::FillColor(uint32_t Color) {
  SDL_Surface* Surface = SDL_GetWindowSurface(Window_);
  if (!Surface) return;
  SDL_FillRect(Surface, nullptr, Color);
  SDL_UpdateWindowSurface(Window_);
}

void TSurfaceRoute::BltFast(TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) {
  SDL_Surface* Surface = SDL_GetWindowSurface(Window_);
  if (!Surface) return;
  if (TSize{Surface->w, Surface->h} != Mode) {
    const TChangedArea Changed = Scaled_.BltFast(*Surface, Mode, X, Y, Source, R);
    const SDL_Rect Updated{Changed.X, Changed.Y, Changed.Width, Changed.Height};
    if (Changed.Width > 0) SDL_UpdateWindowSurfaceRects(Window_, &Updated, 1);
    return;
  }
  // The surface is the screen: R lies within it (the primary surface clipped it).
  const int32_t Width = R.Right - R.Left, Height = R.Bottom - R.Top;
  if (SDL_MUSTLOCK(Surface) && SDL_LockSurface(Surface) != 0) return;
  // Rows lie pitch bytes apart, which can be more than their pixels take: with 4-byte pixels and a
  // pitch of 2560, (10, 2) starts at byte 2 * 2560 + 10 * 4 = 5160.
  auto* Destination = static_cast<uint8_t*>(Surface->pixels) + static_cast<ptrdiff_t>(Y) * Surface->pitch +
                      static_cast<ptrdiff_t>(X) * Surface->format->BytesPerPixel;
  if (HoldsFramePixels(Surface->format->format)) {
    // Copied row by row, since the source and the surface can have different pitches.
    for (int32_t Row = 0; Row < Height; ++Row)
      std::memcpy(Destination + static_cast<ptrdiff_t>(Row) * Surface->pitch, Source.Row(R.Top + Row) + R.Left,
                  static_cast<size_t>(Width) * 4);
  } else {
    SDL_ConvertPixels(Width, Height, FramePixelFormat, Source.Row(R.Top) + R.Left, Source.PitchBytes,
                      Surface->format->format, Destination, Surface->pitch);
  }
  if (SDL_MUSTLOCK(Surface)) SDL_UnlockSurface(Surface);
  const SDL_Rect Updated{X, Y, Width, Height};
  SDL_UpdateWindowSurfaceRects(Window_, &Updated, 1);
}
