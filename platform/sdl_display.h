// The display service: the desktop's mode, the switch to a full-screen mode and back, and the
// primary surface, which is the screen as seen through the form's window. Only the mode switch
// reports failure: it takes a mode only from the display's own list, exactly as asked for, and
// checks afterwards that the display really runs in it.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/memory_surface.h"
#include "platform/sdl_window.h"
#include "raster/display_surface.h"

struct TDisplayMode {
  int32_t Width = 0, Height = 0;
  int32_t BitsPerPixel = 0;   // as the display reports it (24 for 32-bit pixels on a depth-24 X display)
  int32_t BytesPerPixel = 0;  // 4 for the 32-bit modes the demo needs
  int32_t RefreshRate = 0;    // Hz, 0 when unknown
  uint32_t Format = 0;
  friend bool operator==(const TDisplayMode&, const TDisplayMode&) = default;
};

// Index of the first mode in Modes that is exactly Width x Height, BytesPerPixel and RefreshRate;
// -1 when there is none. Nothing close enough counts.
int32_t FindDisplayMode(const std::vector<TDisplayMode>& Modes, int32_t Width, int32_t Height,
                        int32_t BytesPerPixel, int32_t RefreshRate);

class TDirectDraw {
 public:
  TDirectDraw() = default;  // the default display
  TDisplayMode GetDisplayMode() const;
  std::vector<TDisplayMode> DisplayModes() const;
  // Makes Window full screen in that mode and shows it. False when the display has no such mode or
  // the display does not run in it afterwards.
  bool SetDisplayMode(TWindow& Window, int32_t Width, int32_t Height, int32_t BytesPerPixel,
                      int32_t RefreshRate);
  // Leaves full screen: the desktop's mode comes back.
  void RestoreDisplayMode(TWindow& Window);
};

// The screen, restricted to what the window covers: coordinates are screen coordinates, turned
// into window coordinates for the copy; whatever falls outside the window is not written.
class TPrimarySurface final : public TDisplaySurface {
 public:
  explicit TPrimarySurface(TWindow& Window) : Window_(Window) {}
  void FillColor(uint32_t Color) override;
  bool Lock(TSurfaceDesc& Desc) override;
  void Unlock() override;
  void BltFast(int32_t X, int32_t Y, const TMemorySurface& Source, const TRect& R) override;

 private:
  TWindow& Window_;
};
