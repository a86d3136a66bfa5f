// SPDX-License-Identifier: MIT
#include "platform/game_controllers.h"

#include <SDL.h>

#include <map>

namespace {

// Main thread only, as SDL's events are.
std::map<SDL_JoystickID, SDL_GameController*>& Opened() {
  // Keyed by instance id, which stays with a pad while it is connected; device indexes shift as
  // pads come and go.
  static std::map<SDL_JoystickID, SDL_GameController*> Pads;
  return Pads;
}

}  // namespace

bool TrackGameController(const SDL_Event& Event) {
  if (Event.type == SDL_CONTROLLERDEVICEADDED) {
    // Announced once when the subsystem starts for each pad already there, then as pads arrive.
    const SDL_JoystickID Id = SDL_JoystickGetDeviceInstanceID(Event.cdevice.which);
    // An added event carries a device index, hence the conversion above; a negative id means SDL
    // could not resolve it. Skipping a known id keeps one handle per pad.
    if (Id >= 0 && !Opened().contains(Id)) {
      // A pad that cannot be opened is not recorded, yet its event still counts as handled.
      if (SDL_GameController* Pad = SDL_GameControllerOpen(Event.cdevice.which)) Opened()[Id] = Pad;
    }
    return true;
  }
  if (Event.type == SDL_CONTROLLERDEVICEREMOVED) {
    const auto Found = Opened().find(Event.cdevice.which);  // an instance id here
    // Nothing is found for a pad that was never opened.
    if (Found != Opened().end()) {
      SDL_GameControllerClose(Found->second);
      Opened().erase(Found);
    }
    return true;
  }
  return false;
}

void CloseGameControllers() {
  for (const auto& [Id, Pad] : Opened()) SDL_GameControllerClose(Pad);
  // Leaves no closed pointers behind, so a second call closes nothing.
  Opened().clear();
}

TPadButton PadButtonOf(uint8_t Button) {
  switch (Button) {
    case SDL_CONTROLLER_BUTTON_A: return TPadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return TPadButton::B;
    case SDL_CONTROLLER_BUTTON_BACK: return TPadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return TPadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return TPadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return TPadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return TPadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return TPadButton::Right;
    default: return TPadButton::Other;
  }
}
