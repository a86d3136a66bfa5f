// SPDX-License-Identifier: MIT
#include "platform/desktop_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <locale>
#include <sstream>
#include <string>

#include "platform/linux/runtime_library.h"
#include "platform/linux/x11_resources.h"
#include "platform/sdl_application.h"

namespace {

// Xlib as SDL's X11 driver has it loaded: the connection and its resource manager.
struct TXlib {
  decltype(&XOpenDisplay) OpenDisplay = nullptr;
  decltype(&XCloseDisplay) CloseDisplay = nullptr;
  decltype(&XResourceManagerString) ResourceManagerString = nullptr;
  decltype(&XrmInitialize) RmInitialize = nullptr;
  decltype(&XrmGetStringDatabase) RmGetStringDatabase = nullptr;
  decltype(&XrmGetResource) RmGetResource = nullptr;
  decltype(&XrmDestroyDatabase) RmDestroyDatabase = nullptr;
  bool Ready = false;
};

const TXlib& Xlib() {
  static const TXlib Loaded = [] {
    TXlib X;
    TRuntimeLibrary Library("libX11.so.6");
    Library.Find("XOpenDisplay", X.OpenDisplay);
    Library.Find("XCloseDisplay", X.CloseDisplay);
    Library.Find("XResourceManagerString", X.ResourceManagerString);
    Library.Find("XrmInitialize", X.RmInitialize);
    Library.Find("XrmGetStringDatabase", X.RmGetStringDatabase);
    Library.Find("XrmGetResource", X.RmGetResource);
    Library.Find("XrmDestroyDatabase", X.RmDestroyDatabase);
    X.Ready = Library.Missing().empty();
    if (X.Ready) X.RmInitialize();
    return X;
  }();
  return Loaded;
}

// A positive number and nothing else, spaces around it aside, with a point for its decimals
// whatever the user's locale.
double PositiveNumber(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t' || Text.back() == '\r')) Text.remove_suffix(1);
  std::istringstream In{std::string(Text)};
  In.imbue(std::locale::classic());
  double Value = 0;
  In >> Value;
  return !Text.empty() && !In.fail() && In.eof() && Value > 0 ? Value : 0;
}

}  // namespace

double XftDpiOf(std::string_view Resources) {
  const TXlib& X = Xlib();
  if (!X.Ready) return 0;
  const std::string Text(Resources);
  XrmDatabase Database = X.RmGetStringDatabase(Text.c_str());
  if (!Database) return 0;
  char* Type = nullptr;
  XrmValue Value{};
  double Dpi = 0;
  // As every X client reads it: "Xft.dpi", or a pattern that matches it ("*dpi").
  if (X.RmGetResource(Database, "Xft.dpi", "Xft.Dpi", &Type, &Value) && Value.addr) Dpi = PositiveNumber(Value.addr);
  X.RmDestroyDatabase(Database);
  return Dpi;
}

// X11: the resources the desktop set on the root window, which Xlib reads when it connects (a
// connection of our own, for that moment: SDL's is not at hand before a window exists). Xft.dpi
// holds for every monitor of the display.
double DesktopScale(int32_t /*Display*/) {
  const TXlib& X = Xlib();
  if (WindowSystem() != TWindowSystem::X11 || !X.Ready) return 1;
  ::Display* Connection = X.OpenDisplay(nullptr);
  if (!Connection) return 1;
  const char* Resources = X.ResourceManagerString(Connection);
  const double Dpi = Resources ? XftDpiOf(Resources) : 0;
  X.CloseDisplay(Connection);
  return Dpi > 0 ? Dpi / UnscaledDpi : 1;
}
