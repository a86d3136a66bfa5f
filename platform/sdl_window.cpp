// SPDX-License-Identifier: MIT
#include "platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/desktop_scale.h"
#include "platform/program_name.h"
#include "platform/sdl_application.h"
#include "platform/system_message_box.h"
#include "platform/termination_signals.h"

TWindow::TWindow(const std::string& Caption, int32_t ClientWidth, int32_t ClientHeight, double Scale, int32_t Display)
    : Picture_{ClientWidth, ClientHeight} {
  const TSize Client = ScaledSize(Picture_, Scale);
  Scaled_ = Client != Picture_;
  // On X11 SDL would otherwise present through a renderer, several times slower, and recreate the X
  // window. On Wayland the window's surface stays in the compositor's units: a renderer of ours
  // draws its device pixels instead.
  const bool Wayland = WindowSystem() == TWindowSystem::Wayland;
  if (WindowSystem() == TWindowSystem::X11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int Place = Display == AnyDisplay ? SDL_WINDOWPOS_UNDEFINED : SDL_WINDOWPOS_UNDEFINED_DISPLAY(Display);
  Window_ = SDL_CreateWindow(Caption.c_str(), Place, Place, Client.Width, Client.Height,
                             SDL_WINDOW_HIDDEN | (Wayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  if (!Window_) throw TWindowError(std::string("cannot create the window: ") + SDL_GetError());
}

TWindow::~TWindow() {
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  SDL_DestroyWindow(Window_);
}

void TWindow::Show() {
  // Made while hidden: on Wayland SDL recreates the window for its renderer.
  if (WindowSystem() == TWindowSystem::Wayland && !Renderer_) {
    Renderer_ = SDL_CreateRenderer(Window_, -1, 0);
    if (!Renderer_) throw TWindowError(std::string("cannot draw into the window: ") + SDL_GetError());
  } else if (!Renderer_ && !SDL_GetWindowSurface(Window_)) {
    throw TWindowError(std::string("cannot draw into the window: ") + SDL_GetError());
  }
  SDL_ShowWindow(Window_);
  // SDL 2.26 tells a Wayland compositor a fixed size only when resizability changes; before the
  // first content arrives, a tiling compositor still floats the window at its size.
  if (WindowSystem() == TWindowSystem::Wayland && (SDL_GetWindowFlags(Window_) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_SetWindowResizable(Window_, SDL_TRUE);
    SDL_SetWindowResizable(Window_, SDL_FALSE);
  }
  // The form's black background: compositors that map a window only once it has content (wlroots)
  // show it now, and give it the focus that presenting frames waits for.
  if (Renderer_) {
    SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
    SDL_RenderClear(Renderer_);
    SDL_RenderPresent(Renderer_);
  } else if (SDL_Surface* Surface = SDL_GetWindowSurface(Window_)) {
    SDL_FillRect(Surface, nullptr, 0);
    SDL_UpdateWindowSurface(Window_);
  }
}

void TWindow::Rescale(double Scale) {
  const TSize Client = ScaledSize(Picture_, Scale);
  int Width = 0, Height = 0;
  SDL_GetWindowSize(Window_, &Width, &Height);
  if (Client == TSize{Width, Height}) return;
  Scaled_ = Client != Picture_;
  SDL_SetWindowSize(Window_, Client.Width, Client.Height);
}

void TWindow::MoveTo(int32_t X, int32_t Y) {
  // SDL places the frame by the borders it last heard of; a window manager framing the window again
  // after full screen tells them a moment later (without one, this waits a quarter of a second).
  int Top = 0;
  for (int Wait = 0; Wait < 50 && SDL_GetWindowBordersSize(Window_, &Top, nullptr, nullptr, nullptr) == 0 && Top == 0;
       ++Wait) {
    SDL_Delay(5);
    SDL_PumpEvents();
  }
  SDL_SetWindowPosition(Window_, X, Y);
}

void TWindow::Centre() {
  const int Middle = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(Display()));
  SDL_SetWindowPosition(Window_, Middle, Middle);
}

int32_t TWindow::Display() const { return std::max(SDL_GetWindowDisplayIndex(Window_), 0); }

void TWindow::ClientOrigin(int32_t& X, int32_t& Y) const {
  int Left = 0, Top = 0;
  SDL_GetWindowPosition(Window_, &Left, &Top);
  X = Left;
  Y = Top;
}

bool TWindow::Active() const { return (SDL_GetWindowFlags(Window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void ShowCursor(bool Visible) { SDL_ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE); }

TModalResult ModalResultFor(int ShowResult, int ButtonId, TMessageButtons Buttons) {
  if (ShowResult < 0) return mrNone;
  switch (ButtonId) {
    case mrOk: return Buttons == TMessageButtons::Ok ? mrOk : mrNone;
    case mrYes:
    case mrNo:
    case mrCancel: return Buttons == TMessageButtons::YesNoCancel ? static_cast<TModalResult>(ButtonId) : mrNone;
    case -1: return Buttons == TMessageButtons::YesNoCancel ? mrCancel : mrOk;
    default: return mrNone;
  }
}

TModalResult ShowBox(const TWindow* Owner, const std::string& Text, const std::string& Caption, TMessageButtons Buttons,
                     TMessageIcon Icon) {
  static constexpr TBoxButton YesNoCancel[] = {{mrYes, "Yes"}, {mrNo, "No"}, {mrCancel, "Cancel"}};
  static constexpr TBoxButton Ok[] = {{mrOk, "OK"}};
  const bool Question = Buttons == TMessageButtons::YesNoCancel;
  TBoxRequest Box;
  Box.Owner = Owner ? Owner->Handle() : nullptr;
  Box.Title = Caption.c_str();
  Box.Text = Text.c_str();
  Box.Buttons = Question ? std::span<const TBoxButton>(YesNoCancel) : std::span<const TBoxButton>(Ok);
  Box.ReturnIndex = 0;
  Box.EscapeIndex = static_cast<int>(Box.Buttons.size()) - 1;
  Box.Kind = Buttons;
  Box.Icon = Icon;

  int ButtonId = -1;
  BeginMessageBox();
  const int Shown = ShowSystemMessageBox(Box, ButtonId);
  EndMessageBox();
  if (TerminationRequested()) return mrNone;
  if (Shown < 0)
    std::fprintf(stderr, "%s: the message box \"%s\" could not be shown: %s\n", ProgramName, Text.c_str(),
                 SDL_GetError());
  return ModalResultFor(Shown, ButtonId, Buttons);
}

TModalResult MessageBox(const TWindow* Owner, const std::string& Text, const std::string& Caption,
                        TMessageButtons Buttons, TMessageIcon Icon) {
  if (Buttons == TMessageButtons::Ok && Caption == ProgramName)
    std::fprintf(stderr, "%s: %s\n", ProgramName, Text.c_str());
  if (Buttons == TMessageButtons::Ok && Caption != ProgramName)
    std::fprintf(stderr, "%s: %s: %s\n", ProgramName, Caption.c_str(), Text.c_str());
  return ShowBox(Owner, Text, Caption, Buttons, Icon);
}

void ShowMessage(const std::string& Text) {
  MessageBox(nullptr, Text, ProgramName, TMessageButtons::Ok, TMessageIcon::None);
}
