// SPDX-License-Identifier: MIT
#include "platform/sdl_renderer_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl_frame_format.h"

TRendererScreen::TRendererScreen(SDL_Renderer* Renderer)
    : Renderer_(Renderer), Callbacks_(MakeFrameCallbacks(SDL_RenderGetWindow(Renderer))) {
  if (IsHardwareRenderer(Renderer_)) Gpu_ = std::make_unique<TGpuScreen>(Renderer_);
}

TRendererScreen::~TRendererScreen() {
  for (SDL_Texture* Picture : Pictures_)
    if (Picture) SDL_DestroyTexture(Picture);
}

TRefreshGrid TRendererScreen::Grid() const {
  const TRefreshCounts Counts = Book_.Counts();
  if (!Callbacks_ || Counts.RefreshHz <= 0) return {};
  const double Frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return TRefreshGrid{true, Callbacks_->CounterAt(Counts.LastMs), static_cast<int64_t>(Frequency / Counts.RefreshHz)};
}

void TRendererScreen::FillColor(uint32_t Color) {
  SDL_SetRenderDrawColor(Renderer_, (Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF, 255);
  SDL_RenderClear(Renderer_);
  SDL_RenderPresent(Renderer_);
}

bool TRendererScreen::Prepare(TSize Mode, TSize Output) {
  if (Pictures_[0] && Mode == Mode_ && Output == Output_) return true;
  Waiting_.clear();
  Shown_ = nullptr;
  for (SDL_Texture*& Picture : Pictures_) {
    if (Picture) SDL_DestroyTexture(Picture);
    Picture = nullptr;
  }
  Mode_ = Mode;
  Output_ = Output;
  Fit_ = FitPicture(Mode, Output);
  const TRect& D = Fit_.Destination;
  const TSize Size{D.Right - D.Left, D.Bottom - D.Top};
  for (SDL_Texture*& Picture : Pictures_) {
    Picture = SDL_CreateTexture(Renderer_, FramePixelFormat, SDL_TEXTUREACCESS_STREAMING, Size.Width, Size.Height);
    if (!Picture || SDL_SetTextureScaleMode(Picture, SDL_ScaleModeNearest) != 0) return false;
  }
  // The scaler writes the destination at the texture's corner: the same fit, moved there.
  TPictureFit AtCorner = Fit_;
  AtCorner.Destination = TRect{0, 0, Size.Width, Size.Height};
  if (Size == Mode) {
    Scaler_.reset();
  } else {
    Scaler_.emplace(Mode, AtCorner);
  }
  return true;
}

std::optional<int64_t> TRendererScreen::AgainAt() const {
  const TRefreshGrid Refreshes = Grid();
  if (!Shown_ || !Refreshes.Known || Refreshes.Period <= 0) return std::nullopt;
  // The interval the hand-over fell in (counted from the latest refresh, which may have come after
  // it), and the middle of the one after it.
  const int64_t Since = ShownAt_ - Refreshes.Last;
  const int64_t Interval =
      Since >= 0 ? Since / Refreshes.Period : -((-Since + Refreshes.Period - 1) / Refreshes.Period);
  return Refreshes.Last + (Interval + 1) * Refreshes.Period + Refreshes.Period / 2;
}

std::optional<int64_t> TRendererScreen::NextShow() const {
  const std::optional<int64_t> Again = AgainAt();
  if (Waiting_.empty()) return Again;
  return Again ? std::min(*Again, Waiting_.front().At) : Waiting_.front().At;
}

void TRendererScreen::ShowDue(int64_t Now) {
  bool Handed = false;
  while (!Waiting_.empty() && Waiting_.front().At <= Now) {
    SDL_Texture* Picture = Waiting_.front().Picture;
    Waiting_.erase(Waiting_.begin());
    Show(Picture, Now);
    Handed = true;
  }
  if (Handed) return;
  // Nothing new for this refresh: the picture before it again, unless a new one waits for it.
  const std::optional<int64_t> Again = AgainAt();
  const bool NewComes = !Waiting_.empty() && Again && Waiting_.front().At < *Again + Grid().Period / 2;
  if (Again && *Again <= Now && !NewComes) Show(Shown_, Now, true);
}

void TRendererScreen::Show(SDL_Texture* Picture, int64_t Now, bool Again) {
  const TRect& D = Fit_.Destination;
  const SDL_Rect Destination{D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top};
  SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
  if (SDL_RenderClear(Renderer_) == 0 && SDL_RenderCopy(Renderer_, Picture, nullptr, &Destination) == 0)
    PresentAt(Renderer_, 0, Callbacks_.get(), Again);
  Shown_ = Picture;
  ShownAt_ = Now;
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
  // A part of a frame is drawn over the one drawn last and shown at once; a whole frame goes into
  // the picture that is not waiting, and waits for its moment if it has one.
  const int64_t Now = static_cast<int64_t>(SDL_GetPerformanceCounter());
  ShowDue(Now);
  const bool Waits = WholeFrame && ShowAt > Now;
  if (Waits) {
    // A copy for the same moment replaces the one waiting for it; with two pictures, at most one
    // other waits.
    if (!Waiting_.empty() && Waiting_.back().At >= ShowAt) Waiting_.pop_back();
    if (Waiting_.size() > 1) Waiting_.erase(Waiting_.begin());
    if (!Waiting_.empty()) Drawn_ = Waiting_.front().Picture == Pictures_[0] ? 1 : 0;
  }
  SDL_Texture* Picture = Pictures_[static_cast<size_t>(Drawn_)];
  if (Scaler_) {
    if (!WholeFrame) return;
    void* Pixels = nullptr;
    int Pitch = 0;
    if (SDL_LockTexture(Picture, nullptr, &Pixels, &Pitch) != 0) return;
    Scaler_->Scale(Source.Pixels, Source.PitchBytes, static_cast<uint32_t*>(Pixels), Pitch);
    SDL_UnlockTexture(Picture);
  } else {
    const SDL_Rect Part{X, Y, R.Right - R.Left, R.Bottom - R.Top};
    if (Part.w <= 0 || Part.h <= 0 ||
        SDL_UpdateTexture(Picture, &Part, Source.Row(R.Top) + R.Left, Source.PitchBytes) != 0)
      return;
  }
  if (Waits) {
    Waiting_.push_back({Picture, ShowAt});
  } else {
    Show(Picture, Now);
    // Handed over as it came: the frames have no moments of their own to keep a pace with.
    Shown_ = nullptr;
  }
}
