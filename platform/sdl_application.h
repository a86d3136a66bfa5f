// SPDX-License-Identifier: MIT
// Start and end of the platform: SDL's video, timer and event services, and its game controllers
// where the build and the system have them (game_controllers.h). Initialisation fails with
// a reason when there is no display to show the demo on, including the case where SDL would
// silently run on its off-screen driver (allowed only when that driver was asked for by name).
// Between the two, an exit forced from inside a library (Xlib's when the X server goes away) ends
// the process at once with exit code 1, without running destructors under live threads.
#pragma once

#include <string>

bool InitializeApplication(std::string& Error);
void FinalizeApplication();

// SDL's video for a message box of our own where the program has not started it (before its start,
// after its end): started with the program's settings and stopped again when this goes. Ready
// when there is a display to show the box on (otherwise SDL_GetError says why).
class TVideoForBox {
 public:
  TVideoForBox();
  ~TVideoForBox();
  TVideoForBox(const TVideoForBox&) = delete;
  TVideoForBox& operator=(const TVideoForBox&) = delete;
  bool Ready() const { return Ready_; }

 private:
  bool Started_ = false;
  bool Ready_ = false;
};

// The window system SDL runs on, known once InitializeApplication has succeeded. Some of SDL's
// settings and some of a desktop's conventions exist on one of them only.
enum class TWindowSystem { X11, Wayland, Other };
TWindowSystem WindowSystem();

// The off-screen fallback test: Driver is the video driver SDL chose, Requested what SDL_VIDEODRIVER
// named (null when unset). True when the demo would have no display.
bool WithoutDisplay(const char* Driver, const char* Requested);
