// SPDX-License-Identifier: MIT
#include "platform/sdl_application.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/game_controllers.h"
#include "platform/sdl_messages.h"

namespace {

std::atomic<bool> Finalized{false};

// Xlib ends the program itself, with exit(1), when the X server goes away or reports an error on a
// window destroyed behind our back. The frame clock is then blocked waiting for the main thread, and
// the static destructors that exit() runs would wait for it forever or pull its state away from
// under it, so such an exit ends the process at once.
void EndAtOnceUnlessFinalized() {
  if (Finalized) return;
  std::fflush(nullptr);
  std::_Exit(1);
}

// SDL's video drivers in its order, Wayland's left out; empty where SDL has no Wayland driver at
// all (Windows), so that nothing changes there.
std::string DriversButWayland() {
  std::string Drivers;
  bool Left = false;
  for (int Index = 0; Index < SDL_GetNumVideoDrivers(); ++Index) {
    const std::string Driver = SDL_GetVideoDriver(Index);
    if (Driver == "wayland")
      Left = true;
    else
      Drivers += (Drivers.empty() ? "" : ",") + Driver;
  }
  return Left ? Drivers : "";
}

// What every start of SDL's video shares, the program's and a message box's of its own.
void PrepareVideo() {
  // A Wayland session's own clients are Wayland clients: SDL 2 picks X11 wherever Xwayland is there
  // (SDL 3 no longer does). The user's SDL_VIDEODRIVER still wins over this; X11 sessions, which
  // have no WAYLAND_DISPLAY, are left as they are.
  const char* Wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (Wayland && *Wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  // Without a runtime directory no Wayland display can be reached, and libwayland says so on stderr
  // as SDL tries it (velkor --help over ssh, say): SDL's other drivers, in its order, are tried alone.
  const char* Runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const std::string Reachable = DriversButWayland();
  if ((!Runtime || !*Runtime) && !(Wayland && *Wayland == '/') && !Reachable.empty())
    SDL_SetHint(SDL_HINT_VIDEODRIVER, Reachable.c_str());
  // Our own handlers end the program at every moment, message boxes included (termination_signals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Our main is the entry on every system; SDL's own (SDL_main) is never linked.
  SDL_SetMainReady();
}

// Pads are a choice of the user's: a build or a system without them runs as before.
void StartGameControllers() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

bool DisplayRequested() { return !WithoutDisplay(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER")); }

}  // namespace

bool WithoutDisplay(const char* Driver, const char* Requested) {
  if (!Driver) return true;
  if (std::strcmp(Driver, "offscreen") != 0 && std::strcmp(Driver, "dummy") != 0) return false;
  return !Requested || std::strcmp(Requested, Driver) != 0;
}

TWindowSystem WindowSystem() {
  const char* Driver = SDL_GetCurrentVideoDriver();
  if (Driver && std::strcmp(Driver, "x11") == 0) return TWindowSystem::X11;
  if (Driver && std::strcmp(Driver, "wayland") == 0) return TWindowSystem::Wayland;
  return TWindowSystem::Other;
}

bool InitializeApplication(std::string& Error) {
  // Registered after every static object exists, so it runs before any of their destructors.
  static const bool Registered = std::atexit(&EndAtOnceUnlessFinalized) == 0;
  (void)Registered;
  PrepareVideo();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    Error = std::string("no display: ") + SDL_GetError();
    Finalized = true;
    return false;
  }
  if (!DisplayRequested()) {
    Error = "no display: there is no X11 or Wayland display to show the demo on (is DISPLAY set?)";
    SDL_Quit();
    Finalized = true;
    return false;
  }
  if (!RegisterMessages()) {
    Error = std::string("cannot register the program's events: ") + SDL_GetError();
    SDL_Quit();
    Finalized = true;
    return false;
  }
  StartGameControllers();
  return true;
}

void FinalizeApplication() {
  RunPostedMainThreadCalls();
  CloseGameControllers();
  SDL_Quit();
  Finalized = true;
}

TVideoForBox::TVideoForBox() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    Ready_ = true;
    return;
  }
  PrepareVideo();
  Started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  Ready_ = Started_ && DisplayRequested();
  if (Started_ && !Ready_) SDL_SetError("there is no X11 or Wayland display to show a message box on");
  if (Ready_) StartGameControllers();
}

TVideoForBox::~TVideoForBox() {
  if (!Started_) return;
  CloseGameControllers();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
