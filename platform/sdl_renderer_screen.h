// SPDX-License-Identifier: MIT
// The screen of a window that SDL can draw only through a renderer at its device pixels (its
// Wayland backend: a window surface there stays in the compositor's units, which the compositor
// then enlarges by its own rule). Each copy meant for a Mode-sized screen is drawn where
// FitPicture puts the mode on the renderer's output, as FitPicture says, by our scaler
// (TPictureScaler) into a texture of the picture's size, which the renderer copies one to one;
// the rest of the output is black. Where the renderer draws on a GPU, the GPU scales instead
// (TGpuScreen). Nothing is allocated per frame. A part of a frame is shown only where the output
// is the mode's size (every frame the program shows on a larger one is whole). Each frame asks for
// the compositor's frame callback, which tells which refresh showed it (frame_callbacks.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "frame/picture_scaler.h"
#include "platform/frame_callbacks.h"
#include "platform/renderer_route.h"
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
  void ShowNextAt(int64_t Counter) override { ShowAt_ = Counter; }
  TRefreshCounts Counts() const override { return Book_.Counts(); }

 private:
  bool Prepare(TSize Mode, TSize Output);

  SDL_Renderer* Renderer_;
  std::unique_ptr<TGpuScreen> Gpu_;  // where the renderer is a GPU's
  SDL_Texture* Picture_ = nullptr;   // the picture at its destination's size
  TSize Mode_{}, Output_{};
  TPictureFit Fit_;
  std::optional<TPictureScaler> Scaler_;  // where the picture is scaled
  int64_t ShowAt_ = 0;
  std::unique_ptr<TFrameCallbacks> Callbacks_;  // where the window system gives them
  TRefreshBook Book_;
};
