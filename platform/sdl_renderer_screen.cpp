// SPDX-License-Identifier: MIT
#include "platform/sdl_renderer_screen.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl_frame_format.h"

TRendererScreen::TRendererScreen(SDL_Renderer* Renderer)
    : Renderer_(Renderer), Callbacks_(MakeFrameCallbacks(SDL_RenderGetWindow(Renderer))) {
  if (IsHardwareRenderer(Renderer_)) Gpu_ = std::make_unique<TGpuScreen>(Renderer_);
}

TRendererScreen::~TRendererScreen() {
  if (Picture_) SDL_DestroyTexture(Picture_);
}

void TRendererScreen::FillColor(uint32_t Color) {
  SDL_SetRenderDrawColor(Renderer_, (Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF, 255);
  SDL_RenderClear(Renderer_);
  SDL_RenderPresent(Renderer_);
}

bool TRendererScreen::Prepare(TSize Mode, TSize Output) {
  if (Picture_ && Mode == Mode_ && Output == Output_) return true;
  if (Picture_) SDL_DestroyTexture(Picture_);
  Mode_ = Mode;
  Output_ = Output;
  Fit_ = FitPicture(Mode, Output);
  const TRect& D = Fit_.Destination;
  const TSize Size{D.Right - D.Left, D.Bottom - D.Top};
  Picture_ = SDL_CreateTexture(Renderer_, FramePixelFormat, SDL_TEXTUREACCESS_STREAMING, Size.Width, Size.Height);
  // The scaler writes the destination at the texture's corner: the same fit, moved there.
  TPictureFit AtCorner = Fit_;
  AtCorner.Destination = TRect{0, 0, Size.Width, Size.Height};
  if (Size == Mode) {
    Scaler_.reset();
  } else {
    Scaler_.emplace(Mode, AtCorner);
  }
  return Picture_ && SDL_SetTextureScaleMode(Picture_, SDL_ScaleModeNearest) == 0;
}

void TRendererScreen::BltFast(TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) {
  const int64_t ShowAt = ShowAt_;
  ShowAt_ = 0;
  if (Callbacks_) Callbacks_->Collect(Book_);
  int Width = 0, Height = 0;
  if (SDL_GetRendererOutputSize(Renderer_, &Width, &Height) != 0) return;
  const TSize Output{Width, Height};
  const bool WholeFrame = X == 0 && Y == 0 && R == TRect{0, 0, Mode.Width, Mode.Height} && Source.Width == Mode.Width &&
                          Source.Height == Mode.Height;
  if (Gpu_ && WholeFrame && Output != Mode && Gpu_->Present(Source, Mode, ShowAt, Callbacks_.get())) return;
  if (!Prepare(Mode, Output)) return;
  if (Scaler_) {
    if (!WholeFrame) return;
    void* Pixels = nullptr;
    int Pitch = 0;
    if (SDL_LockTexture(Picture_, nullptr, &Pixels, &Pitch) != 0) return;
    Scaler_->Scale(Source.Pixels, Source.PitchBytes, static_cast<uint32_t*>(Pixels), Pitch);
    SDL_UnlockTexture(Picture_);
  } else {
    const SDL_Rect Part{X, Y, R.Right - R.Left, R.Bottom - R.Top};
    if (Part.w <= 0 || Part.h <= 0 ||
        SDL_UpdateTexture(Picture_, &Part, Source.Row(R.Top) + R.Left, Source.PitchBytes) != 0)
      return;
  }
  const TRect& D = Fit_.Destination;
  const SDL_Rect Destination{D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top};
  SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
  if (SDL_RenderClear(Renderer_) == 0 && SDL_RenderCopy(Renderer_, Picture_, nullptr, &Destination) == 0)
    PresentAt(Renderer_, ShowAt, Callbacks_.get());
}
