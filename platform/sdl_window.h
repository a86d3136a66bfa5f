// SPDX-License-Identifier: MIT
// The form's window and the two kinds of message window. The window is created hidden, fixed in
// size, and placed by the window system; it is black from the moment it is shown (a window that
// cannot be drawn into throws TWindowError then); "Active" means it has the keyboard focus.
// Message boxes are modal, each system's own (system_message_box.h: ours on X, zenity on Wayland,
// the system's on Windows), and every message is written to stderr as well, so a box that cannot be shown (no display,
// no way to draw it) still leaves the message behind; the box then answers 0.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/message_box_answers.h"
#include "raster/display_surface.h"

struct SDL_Renderer;
struct SDL_Window;

class TWindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a window opens: SDL's number of the monitor (-1: where the window system puts it).
constexpr int32_t AnyDisplay = -1;

class TWindow {
 public:
  // A client of Scale times ClientWidth x ClientHeight device pixels (rounded), on Display; the
  // form sees it as ClientWidth x ClientHeight, which the screen shows scaled by the fitting rule
  // (exact blocks at a whole scale). Throws TWindowError when the window system refuses the window.
  TWindow(const std::string& Caption, int32_t ClientWidth, int32_t ClientHeight, double Scale = 1,
          int32_t Display = AnyDisplay);
  ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  void Show();
  // The client's size in the form's pixels: what it was made for, whatever the scale.
  TSize ClientSize() const { return Picture_; }
  // Whether the client has more device pixels than the form's: the picture is then scaled.
  bool Scaled() const { return Scaled_; }
  int32_t Display() const;
  // The client made Scale times the form's size (rounded), in place; nothing where it is that already.
  void Rescale(double Scale);
  // The full-screen mode the display service set for this window (0 x 0 when windowed). A
  // compositor may give the full-screen window more than that: the picture is then scaled.
  TSize FullscreenMode() const { return FullscreenMode_; }
  void SetFullscreenMode(TSize Mode) { FullscreenMode_ = Mode; }
  // The screen the form draws for where the window shows it scaled: the full-screen mode, or the
  // picture of a scaled window; 0 x 0 where the client is that screen itself.
  TSize ScaledScreen() const {
    if (FullscreenMode_.Width > 0) return FullscreenMode_;
    return Scaled() ? Picture_ : TSize{0, 0};
  }
  // Puts the client's top-left corner at that screen position, or the window in the middle of its
  // monitor (where the window system lets a program place its windows).
  void MoveTo(int32_t X, int32_t Y);
  void Centre();
  // Screen position of the client area's top-left corner.
  void ClientOrigin(int32_t& X, int32_t& Y) const;
  bool Active() const;
  SDL_Window* Handle() const { return Window_; }
  // The renderer the window is drawn through once shown, where SDL draws device pixels only so
  // (Wayland); nullptr where the window's own surface is its screen.
  SDL_Renderer* Renderer() const { return Renderer_; }

 private:
  SDL_Window* Window_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
  TSize Picture_;
  bool Scaled_ = false;
  TSize FullscreenMode_{0, 0};
};

void ShowCursor(bool Visible);

// The answer for what SDL_ShowMessageBox returned: its own result (negative: the box could not be
// shown) and the id of the button pressed (-1: the box was closed, which counts as Cancel where
// there is a Cancel button and as OK otherwise).
TModalResult ModalResultFor(int ShowResult, int ButtonId, TMessageButtons Buttons);

// The box alone: Text under Caption, owned by Owner (may be null), nothing written to stderr.
TModalResult ShowBox(const TWindow* Owner, const std::string& Text, const std::string& Caption, TMessageButtons Buttons,
                     TMessageIcon Icon);

// The system message box: ShowBox, with a message (not a question) written to stderr first.
TModalResult MessageBox(const TWindow* Owner, const std::string& Text, const std::string& Caption,
                        TMessageButtons Buttons, TMessageIcon Icon);

// The simple message dialog: Text with an OK button under the program's name.
void ShowMessage(const std::string& Text);
