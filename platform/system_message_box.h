// SPDX-License-Identifier: MIT
// The message box as each system shows it (linux/, windows/), behind the one MessageBox of
// sdl_window.h. Every box answers the keyboard as the system's own does on Windows (Y, N, Escape,
// Return, Space, Tab and the arrows; message_box_keys.h): on Windows it is the system's box; on
// Linux a box of our own on X11 and Wayland alike (linux/message_box_window.h), SDL's where ours
// cannot be drawn. Answers as SDL_ShowMessageBox does: 0 and the pressed button's id
// (-1: the box was closed), or negative, with the reason in SDL_GetError, when no box could be shown.
#pragma once

#include <span>

#include "platform/message_box_answers.h"

struct SDL_Window;

struct TBoxButton {
  int Id = 0;  // the TModalResult it answers
  const char* Text = "";
};

struct TBoxRequest {
  SDL_Window* Owner = nullptr;  // may be null
  const char* Title = "";
  const char* Text = "";
  std::span<const TBoxButton> Buttons;  // in row order, left to right
  int ReturnIndex = 0;                  // has the focus at first
  int EscapeIndex = 0;
  TMessageButtons Kind = TMessageButtons::Ok;  // what Buttons are, for a system that knows them by kind
  TMessageIcon Icon = TMessageIcon::None;
};

int ShowSystemMessageBox(const TBoxRequest& Box, int& ButtonId);
