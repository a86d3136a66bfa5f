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

#include "raster/display_surface.h"

struct SDL_Window;

class TWindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWindow {
 public:
  // Throws TWindowError when the window system refuses the window.
  TWindow(const std::string& Caption, int32_t ClientWidth, int32_t ClientHeight);
  ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  void Show();
  TSize ClientSize() const;
  // The full-screen mode the display service set for this window (0 x 0 when windowed). A
  // compositor may give the full-screen window more than that: the picture is then scaled.
  TSize FullscreenMode() const { return FullscreenMode_; }
  void SetFullscreenMode(TSize Mode) { FullscreenMode_ = Mode; }
  // Screen position of the client area's top-left corner.
  void ClientOrigin(int32_t& X, int32_t& Y) const;
  bool Active() const;
  SDL_Window* Handle() const { return Window_; }

 private:
  SDL_Window* Window_ = nullptr;
  TSize FullscreenMode_{0, 0};
};

void ShowCursor(bool Visible);

// Answers of a message box, with the values the system's message box uses.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum class TMessageButtons { Ok, YesNoCancel };
enum class TMessageIcon { None, Question };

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
