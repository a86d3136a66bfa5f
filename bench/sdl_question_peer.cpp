// SPDX-License-Identifier: MIT
// The program's start up to its question (the platform, the form's hidden window, the music opened
// and scanned, the timer), then SDL's own message box with the question's texts and buttons in
// place of ours: the peer that bench/question_cost.sh times the program's question against.
#include <SDL.h>

#include <string>

#include "app/unit1.h"
#include "platform/sdl_application.h"
#include "platform/termination_signals.h"

int main() {
  InstallTerminationHandling();
  std::string Error;
  if (!InitializeApplication(Error)) return 1;
  {
    const TForm1 Form;
    SDL_MessageBoxButtonData Buttons[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, mrYes, "Yes"},
                                          {0, mrNo, "No"},
                                          {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mrCancel, "Cancel"}};
    SDL_MessageBoxData Box{};
    Box.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT | SDL_MESSAGEBOX_INFORMATION;
    Box.title = "Velkor by Nubo";
    Box.message = "Fullscreen?";
    Box.numbuttons = 3;
    Box.buttons = Buttons;
    int Answer = 0;
    SDL_ShowMessageBox(&Box, &Answer);
  }
  FinalizeApplication();
  return 0;
}
