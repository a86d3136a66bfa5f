// SPDX-License-Identifier: MIT
// The display service: the desktop's mode, the switch to a full-screen mode and back, and the
// primary surface, which is the screen as seen through the form's window. A desktop mode that
// cannot be read throws TDisplayError with the display's reason. The mode switch takes a mode only
// from the display's own list, exactly as asked for, and checks afterwards that the display really
// runs in it; the way back checks that the desktop's mode is back. Both return false on failure.
// On Wayland no client switches the output's mode: SDL lists emulated modes, the full-screen
// window takes the whole output and the primary surface scales the mode onto it; a failure there
// throws TDisplayError with the reason instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/renderer_route.h"
#include "platform/sdl_window.h"
#include "platform/surface_route.h"
#include "raster/display_surface.h"

struct TDisplayMode {
  int32_t Width = 0, Height = 0;
  int32_t BitsPerPixel = 0;   // as the display reports it (24 for 32-bit pixels on a depth-24 X display)
  int32_t BytesPerPixel = 0;  // 4 for the 32-bit modes the demo needs
  int32_t RefreshRate = 0;    // Hz, 0 when unknown
  uint32_t Format = 0;
  friend bool operator==(const TDisplayMode&, const TDisplayMode&) = default;
};

// Index of the first mode in Modes that is exactly Width x Height and BytesPerPixel at RefreshRate
// (any rate for AnyRefreshRate), or else at the lowest whole multiple of it (120 Hz for 60); -1
// when there is none. Nothing close enough counts.
constexpr int32_t AnyRefreshRate = -1;
int32_t FindDisplayMode(const std::vector<TDisplayMode>& Modes, int32_t Width, int32_t Height, int32_t BytesPerPixel,
                        int32_t RefreshRate);

class TDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How many monitors the display has, and each as "N: NAME, WIDTHxHEIGHT" (numbered from 1).
int32_t DisplayCount();
std::vector<std::string> DisplayDescriptions();

class TDirectDraw {
 public:
  // Display is SDL's number of the monitor.
  explicit TDirectDraw(int32_t Display = 0) : Display_(Display) {}
  TDisplayMode GetDisplayMode() const;
  // The refresh of the mode the display runs in now, as it reports it (Hz, 0 when unknown).
  int32_t CurrentRefreshRate() const;
  std::vector<TDisplayMode> DisplayModes() const;
  // Makes Window full screen in that mode and shows it. False when the display has no such mode or
  // the display does not run in it afterwards (X11).
  bool SetDisplayMode(TWindow& Window, int32_t Width, int32_t Height, int32_t BytesPerPixel, int32_t RefreshRate);
  // Makes Window full screen at the desktop's own mode, which never changes, and shows it; the
  // primary surface scales a Width x Height screen onto it. Throws TDisplayError with the reason.
  void SetDesktopFullscreen(TWindow& Window, int32_t Width, int32_t Height);
  // Leaves full screen: the desktop's mode comes back. False, with the reason, when it does not.
  bool RestoreDisplayMode(TWindow& Window, std::string& Error);

 private:
  // Wayland's full screen; throws TDisplayError with the reason when it cannot be had.
  void EmulateDisplayMode(TWindow& Window, int32_t Width, int32_t Height, int32_t BytesPerPixel);
  int32_t Display_;
  bool Switched_ = false;  // the window went full screen: there is a mode to put back
};

// The screen, restricted to what the window covers: coordinates are screen coordinates, turned
// into window coordinates for the copy; whatever falls outside the window is not written. Where the
// window shows a larger screen than the form's (a full-screen window larger than its mode, a
// scaled window), the form's screen is shown scaled by the fitting rule. The route is the window's
// renderer where it has one (renderer_route.h: Wayland's device pixels), else its surface
// (surface_route.h); each says whether it shows a screen scaled.
class TPrimarySurface final : public TScreenSurface {
 public:
  explicit TPrimarySurface(TWindow& Window) : Window_(Window), Surface_(Window.Handle()) {}
  void FillColor(uint32_t Color) override;
  void BltFast(int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) override;
  // Whether the window system takes each copy as it comes and shows the newest at its next
  // refresh (a Wayland compositor, through the window's renderer), so that when a copy is handed
  // over decides which refresh shows it; elsewhere a copy is shown as it is made.
  bool Sampled();
  // The next BltFast is handed over no earlier than the performance counter's Counter (where the
  // screen is Sampled; elsewhere at once): drawn at once, it waits for ShowDue to find its moment
  // come, so that the message loop, not a sleep, waits for it.
  void ShowNextAt(int64_t Counter);
  std::optional<int64_t> NextShow();
  void ShowDue(int64_t Now);
  // What the window system said of the frames shown (where it says anything: Wayland), and when
  // its refreshes come.
  TRefreshCounts RefreshCounts();
  TRefreshGrid RefreshGrid();

 private:
  // The window's renderer where it has one (once shown), else its surface.
  TScreenRoute& Route();

  TWindow& Window_;
  TSurfaceRoute Surface_;
  std::unique_ptr<TScreenRoute> Rendered_;
};
