// SPDX-License-Identifier: MIT
#include "platform/system_message_box.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/linux/message_box_window.h"
#include "platform/termination_signals.h"

namespace {

int ShowThroughSdl(const TBoxRequest& Box, int& ButtonId) {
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
  Data.window = Box.Owner;
  Data.title = Box.Title;
  Data.message = Box.Text;
  Data.numbuttons = static_cast<int>(Buttons.size());
  Data.buttons = Buttons.data();
  return SDL_ShowMessageBox(&Data, &ButtonId);
}

}  // namespace

int ShowSystemMessageBox(const TBoxRequest& Box, int& ButtonId) {
  const int Shown = ShowOwnMessageBox(Box, ButtonId);
  if (Shown >= 0 || TerminationRequested()) return Shown;
  // Where ours cannot be drawn (a system without the desktop's fonts), SDL's own box, which draws
  // with the X server's fonts or asks the desktop's dialog helper (zenity).
  const std::string Ours = SDL_GetError();
  const int Theirs = ShowThroughSdl(Box, ButtonId);
  if (Theirs < 0 && !TerminationRequested()) SDL_SetError("%s; nor SDL's: %s", Ours.c_str(), SDL_GetError());
  return Theirs;
}
