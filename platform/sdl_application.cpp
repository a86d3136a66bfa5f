#include "platform/sdl_application.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl_messages.h"

bool WithoutDisplay(const char* Driver, const char* Requested) {
  if (!Driver) return true;
  if (std::strcmp(Driver, "offscreen") != 0 && std::strcmp(Driver, "dummy") != 0) return false;
  return !Requested || std::strcmp(Requested, Driver) != 0;
}

bool InitializeApplication(std::string& Error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    Error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  if (WithoutDisplay(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
    Error = "no display: there is no X11 or Wayland display to show the demo on (is DISPLAY set?)";
    SDL_Quit();
    return false;
  }
  if (!RegisterMessages()) {
    Error = std::string("cannot register the program's events: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  return true;
}

void FinalizeApplication() { SDL_Quit(); }
