// SPDX-License-Identifier: MIT
// The route that presents on the window's own surface (X11, Windows): a copy is shown as it is
// made, as it stands where the surface is the screen's size and scaled by the fitting rule in
// software where it is larger (TScaledScreen: a scaled window, full screen at the desktop's own
// resolution, a mode the compositor did not honour). Nothing waits, and nothing is learnt of the
// refreshes.
#pragma once

#include "platform/screen_route.h"
#include "platform/sdl_scaled_screen.h"

struct SDL_Window;

class TSurfaceRoute final : public TScreenRoute {
 public:
  explicit TSurfaceRoute(SDL_Window* Window) : Window_(Window) {}
  void FillColor(uint32_t Color) override;
  void BltFast(TSize Mode, int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) override;
  bool Scales(TSize Mode) const override { return SurfaceSize() != Mode; }
  TSize Client(TSize /*Picture*/) const override { return SurfaceSize(); }
  void ShowNextAt(int64_t /*Counter*/) override {}
  std::optional<int64_t> NextShow() const override { return std::nullopt; }
  void ShowDue(int64_t /*Now*/) override {}
  TRefreshCounts Counts() const override { return {}; }
  TRefreshGrid Grid() const override { return {}; }

 private:
  TSize SurfaceSize() const;

  SDL_Window* Window_;
  TScaledScreen Scaled_;
};
