// SPDX-License-Identifier: MIT
#include "platform/system_message_box.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <string>

namespace {

// The system's box answers with these, which are the values of TModalResult.
static_assert(IDOK == mrOk && IDCANCEL == mrCancel && IDYES == mrYes && IDNO == mrNo);

std::wstring Wide(const char* Text) {
  const int Length = MultiByteToWideChar(CP_UTF8, 0, Text, -1, nullptr, 0);
  if (Length <= 0) return {};
  std::wstring Result(static_cast<size_t>(Length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Text, -1, Result.data(), Length);
  Result.resize(static_cast<size_t>(Length - 1));
  return Result;
}

HWND WindowOf(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return Info.info.win.window;
}

}  // namespace

// The system's own box, as the original showed: its buttons are "&Yes", "&No" and "Cancel" in the
// user's language, so Y and N answer, and Tab and the arrows move between them; the first is the
// default, which is Yes or OK as our buttons say.
int ShowSystemMessageBox(const TBoxRequest& Box, int& ButtonId) {
  UINT Style = MB_SETFOREGROUND | MB_DEFBUTTON1;
  Style |= Box.Kind == TMessageButtons::YesNoCancel ? MB_YESNOCANCEL : MB_OK;
  if (Box.Icon == TMessageIcon::Question) Style |= MB_ICONQUESTION;
  const int Answer = MessageBoxW(WindowOf(Box.Owner), Wide(Box.Text).c_str(), Wide(Box.Title).c_str(), Style);
  if (Answer == 0) return SDL_SetError("the system's message box failed (error %lu)", GetLastError());
  ButtonId = Answer;
  return 0;
}
