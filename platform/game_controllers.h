// SPDX-License-Identifier: MIT
// Game controllers as consoles use them: every pad SDL knows, plugged in before the program started
// or while it runs, is opened as SDL announces it and closed as it goes, so that its buttons arrive
// as events; the buttons the program answers to are named by their place on the usual pad (A at
// the bottom of the four, B to its right, Back and Start in the middle, the d-pad). Needs SDL's
// game controller subsystem (sdl_application.h starts it); without one, or without pads, nothing
// happens.
#pragma once

#include <cstdint>

union SDL_Event;

enum class TPadButton { Other, A, B, Back, Start, Up, Down, Left, Right };

// Opens or closes the pad a device event names; false for every other event.
bool TrackGameController(const SDL_Event& Event);
// Closes every pad, before SDL's subsystem stops.
void CloseGameControllers();

// The pad's button of an SDL_CONTROLLERBUTTON event's button.
TPadButton PadButtonOf(uint8_t Button);
