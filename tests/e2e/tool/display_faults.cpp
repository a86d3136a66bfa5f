// SPDX-License-Identifier: MIT
// A library the end-to-end tests preload into the program (LD_PRELOAD) to make the display service
// fail where a real display rarely does. VELKOR_DISPLAY_FAULT names the fault:
//   desktop-mode   the desktop's mode cannot be read (SDL_GetDesktopDisplayMode fails)
//   restore-mode   leaving full screen fails (SDL_SetWindowFullscreen with flags 0)
// Every other call goes to SDL unchanged. SDL's functions are declared here, not included: the
// tests see no SDL header, and nothing but the C library is needed to load this.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

struct SDL_Window;
struct SDL_DisplayMode;

namespace {

bool Fault(const char* Name) {
  const char* Wanted = std::getenv("VELKOR_DISPLAY_FAULT");
  return Wanted && std::strcmp(Wanted, Name) == 0;
}

template <class TFunction>
TFunction Real(const char* Name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, Name));
}

// SDL_SetError is looked up when a fault happens, so that loading this needs no SDL.
int Failure(const char* Reason) {
  using TSetError = int (*)(const char*, ...);
  if (auto SetError = reinterpret_cast<TSetError>(dlsym(RTLD_DEFAULT, "SDL_SetError"))) SetError("%s", Reason);
  return -1;
}

}  // namespace

extern "C" {

int SDL_GetDesktopDisplayMode(int Display, SDL_DisplayMode* Mode) {
  if (Fault("desktop-mode")) return Failure("injected: the display does not answer");
  static const auto Next = Real<int (*)(int, SDL_DisplayMode*)>("SDL_GetDesktopDisplayMode");
  return Next(Display, Mode);
}

int SDL_SetWindowFullscreen(SDL_Window* Window, uint32_t Flags) {
  if (Flags == 0 && Fault("restore-mode")) return Failure("injected: the mode switch back was refused");
  static const auto Next = Real<int (*)(SDL_Window*, uint32_t)>("SDL_SetWindowFullscreen");
  return Next(Window, Flags);
}

}  // extern "C"
