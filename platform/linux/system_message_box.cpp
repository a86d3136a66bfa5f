// SPDX-License-Identifier: MIT
#include "platform/system_message_box.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#include "platform/linux/x11_message_box.h"
#include "platform/sdl_application.h"
#include "platform/termination_signals.h"

namespace {

int ShowThroughSdl(const TBoxRequest& Box, SDL_Window* Owner, int& ButtonId) {
  std::vector<SDL_MessageBoxButtonData> Buttons;
  for (size_t I = 0; I < Box.Buttons.size(); ++I) {
    uint32_t Flags = 0;
    if (static_cast<int>(I) == Box.ReturnIndex) Flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (static_cast<int>(I) == Box.EscapeIndex) Flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    Buttons.push_back({Flags, Box.Buttons[I].Id, Box.Buttons[I].Text});
  }
  SDL_MessageBoxData Data{};
  Data.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  if (Box.Icon == TMessageIcon::Question) Data.flags |= SDL_MESSAGEBOX_INFORMATION;
  Data.window = Owner;
  Data.title = Box.Title;
  Data.message = Box.Text;
  Data.numbuttons = static_cast<int>(Buttons.size());
  Data.buttons = Buttons.data();
  return SDL_ShowMessageBox(&Data, &ButtonId);
}

unsigned long X11WindowOf(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return 0;
  return Info.info.x11.window;
}

}  // namespace

int ShowSystemMessageBox(const TBoxRequest& Box, int& ButtonId) {
  // For a window of its Wayland driver SDL can only ask the desktop's dialog helper (zenity), which
  // not every Wayland session has: the box then fails at once, and ours is drawn on the session's X
  // display (Xwayland) instead, without an owner.
  if (Box.Owner && WindowSystem() == TWindowSystem::Wayland) {
    const int Shown = ShowThroughSdl(Box, Box.Owner, ButtonId);
    if (Shown >= 0 || TerminationRequested()) return Shown;
    return ShowX11MessageBox(Box, 0, ButtonId);
  }
  const int Shown = ShowX11MessageBox(Box, X11WindowOf(Box.Owner), ButtonId);
  if (Shown >= 0 || TerminationRequested()) return Shown;
  // No X display at all: whatever SDL can still find (zenity, on Wayland without Xwayland).
  return ShowThroughSdl(Box, nullptr, ButtonId);
}
