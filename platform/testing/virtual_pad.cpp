// SPDX-License-Identifier: MIT
// A game controller for the end-to-end tests, preloaded into the program (LD_PRELOAD), never linked
// by it: SDL's virtual joystick, plugged in and pressed as the test says, one command a line in the
// FIFO that VELKOR_TEST_PAD names: "attach", "detach", or "press BUTTON" (a, b, back, start, up,
// down, left, right: held for a tenth of a second). The FIFO is opened once the program has started
// SDL's game controllers (the commands wait in it meanwhile), so a process that loads this library
// on its way to the program (env) takes none of them. SDL applies the virtual pad's state on the program's main thread,
// as it does a real pad's, so what arrives there is what a pad would send.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int HeldMs = 100;

struct TButtonName {
  const char* Name;
  SDL_GameControllerButton Button;
};
constexpr TButtonName Buttons[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

void Complain(const std::string& Text) { std::fprintf(stderr, "virtual pad: %s\n", Text.c_str()); }

class TPad {
 public:
  void Run(const std::string& Command) {
    if (Command == "attach") return Attach();
    if (Command == "detach") return Detach();
    if (Command.rfind("press ", 0) == 0) return Press(Command.substr(6));
    Complain("unknown command " + Command);
  }

 private:
  void Attach() {
    SDL_VirtualJoystickDesc Desc;
    SDL_zero(Desc);
    Desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    Desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    Desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    Desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    Desc.vendor_id = 0x045e;  // a common pad's, which SDL maps as a game controller
    Desc.product_id = 0x028e;
    Desc.name = "velkor test pad";
    const int Index = SDL_JoystickAttachVirtualEx(&Desc);
    if (Index < 0) return Complain(std::string("cannot attach: ") + SDL_GetError());
    Joystick_ = SDL_JoystickOpen(Index);
    if (!Joystick_) Complain(std::string("cannot open: ") + SDL_GetError());
  }

  void Detach() {
    if (!Joystick_) return;
    const SDL_JoystickID Id = SDL_JoystickInstanceID(Joystick_);
    SDL_JoystickClose(Joystick_);
    Joystick_ = nullptr;
    for (int I = 0; I < SDL_NumJoysticks(); ++I)
      if (SDL_JoystickGetDeviceInstanceID(I) == Id) SDL_JoystickDetachVirtual(I);
  }

  void Press(const std::string& Name) {
    if (!Joystick_) return Complain("no pad to press " + Name + " on");
    for (const TButtonName& Button : Buttons) {
      if (Name != Button.Name) continue;
      SDL_JoystickSetVirtualButton(Joystick_, Button.Button, SDL_PRESSED);
      SDL_Delay(HeldMs);
      SDL_JoystickSetVirtualButton(Joystick_, Button.Button, SDL_RELEASED);
      SDL_Delay(HeldMs);
      return;
    }
    Complain("no button " + Name);
  }

  SDL_Joystick* Joystick_ = nullptr;
};

void Listen(const std::string& Fifo) {
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_Delay(5);
  FILE* Commands = std::fopen(Fifo.c_str(), "r");
  if (!Commands) return Complain("cannot open " + Fifo);
  TPad Pad;
  char Line[128];
  while (std::fgets(Line, sizeof Line, Commands)) {
    Line[std::strcspn(Line, "\r\n")] = '\0';
    Pad.Run(Line);
  }
  std::fclose(Commands);
}

__attribute__((constructor)) void Start() {
  const char* Fifo = std::getenv("VELKOR_TEST_PAD");
  if (Fifo && *Fifo) std::thread(Listen, std::string(Fifo)).detach();
}

}  // namespace
