// SPDX-License-Identifier: MIT
// The screen of a window that SDL can draw only through a renderer at its device pixels (its
// Wayland backend: a window surface there stays in the compositor's units, which the compositor
// then enlarges by its own rule). Each copy meant for a Mode-sized screen is drawn where
// FitPicture puts the mode on the renderer's output, as FitPicture says, by our scaler
// (TPictureScaler) into a texture of the picture's size, which the renderer copies one to one;
// the rest of the output is black. Where the renderer draws on a GPU, the GPU scales instead
// (TGpuScreen). Nothing is allocated per frame. A part of a frame is shown only where the output
// is the mode's size (every frame the program shows on a larger one is whole). Each frame asks for
// the compositor's frame callback, which tells which refresh showed it (frame_callbacks.h). A copy
// that is to be shown at a later moment (ShowNextAt) is drawn at once and handed over when ShowDue
// finds its moment come, so that waiting for it holds nothing up; the GPU's route hands over as it
// draws, at its moment.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frame/picture_scaler.h"
#include "platform/frame_callbacks.h"
#include "platform/screen_route.h"
#include "platform/sdl_gpu_screen.h"
#include "raster/display_surface.h"

struct SDL_Renderer;
struct SDL_Texture;

class TRendererScreen final : public TScreenRoute {
 public:
  explicit TRendererScreen(SDL_Renderer* Renderer);
  ~TRendererScreen() override;
  TRendererScreen(const TRendererScreen&) = delete;
  TRendererScreen& operator=(const TRendererScreen&) = delete;

  void FillColor(uint32_t Color) override;
  void BltFast(TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) override;
  // Every mode is drawn at the renderer's device pixels; the form's picture is the window's screen.
  bool Scales(TSize /*Mode*/) const override { return true; }
  TSize Client(TSize Picture) const override { return Picture; }
  void ShowNextAt(int64_t Counter) override { ShowAt_ = Counter; }
  std::optional<int64_t> NextShow() const override;
  void ShowDue(int64_t Now) override;
  TRefreshCounts Counts() const override { return Book_.Counts(); }
  TRefreshGrid Grid() const override;

 private:
  // A picture drawn and waiting for its moment (the next frame is drawn into the other one).
  struct TWaiting {
    SDL_Texture* Picture = nullptr;
    int64_t At = 0;
  };

  bool Prepare(TSize Mode, TSize Output);
  void Show(SDL_Texture* Picture, int64_t Now, bool Again = false);
  // The middle of the refresh interval after the one of the latest hand-over, where the refreshes
  // are known and a frame was handed over at a moment of its own: then the picture shown is handed
  // over again, unless a new one comes first, so that the compositor keeps its pace (left without
  // a frame for a refresh, a compositor may take the next one at once, and the refreshes' times
  // change under the frames' moments).
  std::optional<int64_t> AgainAt() const;

  SDL_Renderer* Renderer_;
  std::unique_ptr<TGpuScreen> Gpu_;  // where the renderer is a GPU's
  // The picture at its destination's size, twice: one may wait to be shown while the next is drawn.
  std::array<SDL_Texture*, 2> Pictures_{};
  int Drawn_ = 0;                  // the one drawn last
  std::vector<TWaiting> Waiting_;  // in the order they are due
  SDL_Texture* Shown_ = nullptr;   // the picture handed over last, at ShownAt_, at a moment of its own
  int64_t ShownAt_ = 0;
  TSize Mode_{}, Output_{};
  TPictureFit Fit_;
  std::optional<TPictureScaler> Scaler_;  // where the picture is scaled
  int64_t ShowAt_ = 0;
  std::unique_ptr<TFrameCallbacks> Callbacks_;  // where the window system gives them
  TRefreshBook Book_;
};
