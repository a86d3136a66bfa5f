// SPDX-License-Identifier: MIT
#include "platform/sdl_display.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl_application.h"
#include "platform/termination_signals.h"

namespace {

// The two sizes come from the pixel format and can disagree: SDL_PIXELFORMAT_RGB888 gives 24 bits
// but 4 bytes. Matching by bytes therefore finds it where a search for 32 bits would not.
TDisplayMode ModeOf(const SDL_DisplayMode& Mode) {
  return TDisplayMode{Mode.w,
                      Mode.h,
                      static_cast<int32_t>(SDL_BITSPERPIXEL(Mode.format)),
                      static_cast<int32_t>(SDL_BYTESPERPIXEL(Mode.format)),
                      Mode.refresh_rate,
                      Mode.format};
}

}  // namespace

int32_t FindDisplayMode(const std::vector<TDisplayMode>& Modes, int32_t Width, int32_t Height, int32_t BytesPerPixel,
                        int32_t RefreshRate) {
  int32_t Found = -1;
  for (size_t Index = 0; Index < Modes.size(); ++Index) {
    const TDisplayMode& Mode = Modes[Index];
    if (Mode.Width != Width || Mode.Height != Height || Mode.BytesPerPixel != BytesPerPixel) continue;
    if (Mode.RefreshRate == RefreshRate || RefreshRate == AnyRefreshRate) return static_cast<int32_t>(Index);
    // A whole multiple shows every frame the same number of refreshes: the lowest of them.
    const bool Multiple = RefreshRate > 0 && Mode.RefreshRate > RefreshRate && Mode.RefreshRate % RefreshRate == 0;
    if (Multiple && (Found < 0 || Mode.RefreshRate < Modes[static_cast<size_t>(Found)].RefreshRate))
      Found = static_cast<int32_t>(Index);
  }
  return Found;
}

int32_t DisplayCount() { return std::max(SDL_GetNumVideoDisplays(), 0); }

std::vector<std::string> DisplayDescriptions() {
  std::vector<std::string> Descriptions;
  for (int32_t Index = 0; Index < DisplayCount(); ++Index) {
    SDL_DisplayMode Mode{};
    const char* Name = SDL_GetDisplayName(Index);
    std::string Line = std::to_string(Index + 1) + ": " + (Name ? Name : "monitor");
    if (SDL_GetDesktopDisplayMode(Index, &Mode) == 0)
      Line += ", " + std::to_string(Mode.w) + "x" + std::to_string(Mode.h);
    Descriptions.push_back(Line);
  }
  return Descriptions;
}

TDisplayMode TDirectDraw::GetDisplayMode() const {
  SDL_DisplayMode Mode{};
  if (SDL_GetDesktopDisplayMode(Display_, &Mode) != 0)
    throw TDisplayError(std::string("cannot read the display's mode: ") + SDL_GetError());
  return ModeOf(Mode);
}

int32_t TDirectDraw::CurrentRefreshRate() const {
  SDL_DisplayMode Mode{};
  return SDL_GetCurrentDisplayMode(Display_, &Mode) == 0 ? Mode.refresh_rate : 0;
}

std::vector<TDisplayMode> TDirectDraw::DisplayModes() const {
  std::vector<TDisplayMode> Modes;
  const int Count = SDL_GetNumDisplayModes(Display_);
  for (int Index = 0; Index < Count; ++Index) {
    SDL_DisplayMode Mode{};
    if (SDL_GetDisplayMode(Display_, Index, &Mode) == 0) Modes.push_back(ModeOf(Mode));
  }
  return Modes;
}

bool TDirectDraw::SetDisplayMode(TWindow& Window, int32_t Width, int32_t Height, int32_t BytesPerPixel,
                                 int32_t RefreshRate) {
  if (WindowSystem() == TWindowSystem::Wayland) {
    EmulateDisplayMode(Window, Width, Height, BytesPerPixel);
    return true;
  }
  const int32_t Index = FindDisplayMode(DisplayModes(), Width, Height, BytesPerPixel, RefreshRate);
  if (Index < 0) return false;
  // From here a signal must let the program put the desktop's mode back.
  RequireOrderlyEnd();
  SDL_DisplayMode Mode{};
  if (SDL_GetDisplayMode(Display_, Index, &Mode) != 0) return false;
  Switched_ = true;
  Window.SetFullscreenMode(TSize{Width, Height});
  if (SDL_SetWindowDisplayMode(Window.Handle(), &Mode) != 0) return false;
  // Without a window manager nobody moves a full-screen window to the screen's corner.
  SDL_Rect Bounds{};
  SDL_GetDisplayBounds(Display_, &Bounds);
  SDL_SetWindowPosition(Window.Handle(), Bounds.x, Bounds.y);
  if (SDL_SetWindowFullscreen(Window.Handle(), SDL_WINDOW_FULLSCREEN) != 0) return false;
  // SDL switches the mode when a full-screen window is shown.
  Window.Show();
  SDL_PumpEvents();
  SDL_DisplayMode Current{};
  if (SDL_GetCurrentDisplayMode(Display_, &Current) != 0) return false;
  const TDisplayMode Now = ModeOf(Current);
  return Now.Width == Width && Now.Height == Height && Now.BytesPerPixel == BytesPerPixel &&
         Now.RefreshRate == Mode.refresh_rate;
}

void TDirectDraw::SetDesktopFullscreen(TWindow& Window, int32_t Width, int32_t Height) {
  RequireOrderlyEnd();
  Switched_ = true;
  Window.SetFullscreenMode(TSize{Width, Height});
  // Without a window manager nobody moves a full-screen window onto its monitor.
  SDL_Rect Bounds{};
  if (SDL_GetDisplayBounds(Display_, &Bounds) == 0) SDL_SetWindowPosition(Window.Handle(), Bounds.x, Bounds.y);
  if (SDL_SetWindowFullscreen(Window.Handle(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    throw TDisplayError("full screen is not possible: " + std::string(SDL_GetError()));
  Window.Show();
  SDL_PumpEvents();
}

void TDirectDraw::EmulateDisplayMode(TWindow& Window, int32_t Width, int32_t Height, int32_t BytesPerPixel) {
  const std::string Wanted = std::to_string(Width) + " x " + std::to_string(Height);
  // SDL's emulated modes run at the output's own refresh rate, whatever it is.
  if (FindDisplayMode(DisplayModes(), Width, Height, BytesPerPixel, AnyRefreshRate) < 0)
    throw TDisplayError("full screen is not possible: the display offers no " + Wanted + " mode in " +
                        std::to_string(BytesPerPixel * 8) + "-bit colour");
  // The mode check above throws before this point, so a refused mode leaves the window alone.
  // Switched_ is again set ahead of the calls that can fail: if full screen is refused below,
  // RestoreDisplayMode still resets the window.
  RequireOrderlyEnd();
  Switched_ = true;
  Window.SetFullscreenMode(TSize{Width, Height});
  // SDL 2.26 would stretch an emulated mode over the whole output; the window takes the output as
  // it is, and the primary surface scales the mode onto it with its aspect kept. Shown first: KWin
  // shrinks a window that was full screen before it was mapped back to its size when it activates.
  Window.Show();
  if (SDL_SetWindowFullscreen(Window.Handle(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    throw TDisplayError("full screen is not possible: " + std::string(SDL_GetError()));
  SDL_PumpEvents();
}

bool TDirectDraw::RestoreDisplayMode(TWindow& Window, std::string& Error) {
  if (!Switched_) return true;
  Switched_ = false;
  Window.SetFullscreenMode(TSize{0, 0});
  SDL_DisplayMode Current{}, Desktop{};
  if (SDL_SetWindowFullscreen(Window.Handle(), 0) != 0 || SDL_GetCurrentDisplayMode(Display_, &Current) != 0 ||
      SDL_GetDesktopDisplayMode(Display_, &Desktop) != 0) {
    Error = SDL_GetError();
    return false;
  }
  if (Current.w != Desktop.w || Current.h != Desktop.h) {
    Error = "the display still runs at " + std::to_string(Current.w) + "x" + std::to_string(Current.h) +
            ", not at the desktop's " + std::to_string(Desktop.w) + "x" + std::to_string(Desktop.h);
    return false;
  }
  return true;
}

TScreenRoute& TPrimarySurface::Route() {
  // The renderer comes with the window's showing, and stays.
  SDL_Renderer* Renderer = Window_.Renderer();
  if (Renderer && !Rendered_) Rendered_ = RendererRoute(Renderer);
  return Rendered_ ? *Rendered_ : Surface_;
}

bool TPrimarySurface::Sampled() { return &Route() != &Surface_; }

void TPrimarySurface::ShowNextAt(int64_t Counter) { Route().ShowNextAt(Counter); }

std::optional<int64_t> TPrimarySurface::NextShow() { return Route().NextShow(); }

void TPrimarySurface::ShowDue(int64_t Now) { Route().ShowDue(Now); }

TRefreshCounts TPrimarySurface::RefreshCounts() { return Route().Counts(); }

TRefreshGrid TPrimarySurface::RefreshGrid() { return Route().Grid(); }

void TPrimarySurface::FillColor(uint32_t Color) { Route().FillColor(Color); }

void TPrimarySurface::BltFast(int32_t X, int32_t Y, const TSurfaceView& Source, const TRect& R) {
  TScreenRoute& Screen = Route();
  const TSize Mode = Window_.ScaledScreen();
  if (Mode.Width > 0 && Screen.Scales(Mode)) {
    Screen.BltFast(Mode, X, Y, Source, R);
    return;
  }
  const TSize Target = Screen.Client(Window_.ClientSize());
  int32_t Left = 0, Top = 0;
  Window_.ClientOrigin(Left, Top);
  // Screen to window coordinates, then clipped to the window and to the source.
  int32_t DestX = X - Left, DestY = Y - Top;
  TRect Part = R;
  if (DestX < 0) {
    Part.Left -= DestX;
    DestX = 0;
  }
  if (DestY < 0) {
    Part.Top -= DestY;
    DestY = 0;
  }
  Part.Left = std::max(Part.Left, 0);
  Part.Top = std::max(Part.Top, 0);
  Part.Right = std::min({Part.Right, Source.Width, Part.Left + (Target.Width - DestX)});
  Part.Bottom = std::min({Part.Bottom, Source.Height, Part.Top + (Target.Height - DestY)});
  if (Part.Right <= Part.Left || Part.Bottom <= Part.Top) return;
  Screen.BltFast(Target, DestX, DestY, Source, Part);
}
