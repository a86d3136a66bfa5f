// SPDX-License-Identifier: MIT
#include "platform/sdl_messages.h"

#include <SDL.h>

#include <atomic>

namespace {

// The first of the program's three event numbers, to which the offsets below are added. The value
// -1 is also what SDL returns when it has no numbers left, so the one test covers both not
// registered and failed, and posting then does nothing.
uint32_t FirstMessageEvent = static_cast<uint32_t>(-1);
// True from the posting of a tick until WaitMessage takes it out of the queue.
std::atomic<bool> TimerQueued{false};

constexpr uint32_t TimerOffset = 0;
constexpr uint32_t SynchronizeOffset = 1;
constexpr uint32_t MainThreadCallOffset = 2;
constexpr int EventCount = 3;

// SDL's letter keycodes are the lower-case characters, virtual keys the upper-case ones: SDLK_c
// (99) becomes 'A' + 2 = 67. Digits have the same number in both.
uint16_t VirtualKeyFor(SDL_Keycode Key) {
  switch (Key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_F11: return VK_F11;
    case SDLK_SPACE: return 32;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: break;
  }
  if (Key >= SDLK_a && Key <= SDLK_z) return static_cast<uint16_t>('A' + (Key - SDLK_a));
  if (Key >= SDLK_0 && Key <= SDLK_9) return static_cast<uint16_t>(Key);
  return 0;
}

}  // namespace

bool RegisterMessages() {
  FirstMessageEvent = SDL_RegisterEvents(EventCount);
  return FirstMessageEvent != static_cast<uint32_t>(-1);
}

void PostMessage(TMessageKind Kind) {
  if (FirstMessageEvent == static_cast<uint32_t>(-1)) return;
  SDL_Event Event{};
  if (Kind == TMessageKind::Timer) {
    // Tests and sets in one step, so that of two threads posting at once only one queues a tick.
    if (TimerQueued.exchange(true)) return;
    Event.type = FirstMessageEvent + TimerOffset;
  } else if (Kind == TMessageKind::Synchronize) {
    Event.type = FirstMessageEvent + SynchronizeOffset;
  } else {
    // The other kinds are made in WaitMessage from SDL's own events and cannot be posted.
    return;
  }
  SDL_PushEvent(&Event);
}

void PostMainThreadCall(void (*Call)()) {
  if (FirstMessageEvent == static_cast<uint32_t>(-1)) return;
  SDL_Event Event{};
  Event.type = FirstMessageEvent + MainThreadCallOffset;
  // SDL's user event carries a data pointer; every system we build for holds a function's in one.
  Event.user.data1 = reinterpret_cast<void*>(Call);
  SDL_PushEvent(&Event);
}

void RunPostedMainThreadCalls() {
  if (FirstMessageEvent == static_cast<uint32_t>(-1)) return;
  // Asking for this one type as both ends of the range leaves every other event in the queue. A
  // call posted by a call that runs here is run by the same loop.
  const uint32_t Type = FirstMessageEvent + MainThreadCallOffset;
  SDL_Event Event;
  while (SDL_PeepEvents(&Event, 1, SDL_GETEVENT, Type, Type) == 1) reinterpret_cast<void (*)()>(Event.user.data1)();
}

bool WaitMessage(TMessage& Message, int TimeoutMs) {
  Message = TMessage{};
  SDL_Event Event;
  if (!SDL_WaitEventTimeout(&Event, TimeoutMs)) return false;
  if (Event.type == FirstMessageEvent + TimerOffset) {
    // Cleared before the caller handles the tick, so that one posted meanwhile is queued and not
    // lost.
    TimerQueued = false;
    Message.Kind = TMessageKind::Timer;
  } else if (Event.type == FirstMessageEvent + SynchronizeOffset) {
    Message.Kind = TMessageKind::Synchronize;
  } else if (Event.type == FirstMessageEvent + MainThreadCallOffset) {
    // Runs inside the wait: the caller gets control back only once the call has returned.
    reinterpret_cast<void (*)()>(Event.user.data1)();
  } else if (Event.type == SDL_QUIT) {
    Message.Kind = TMessageKind::CloseRequest;
  } else if (Event.type == SDL_KEYDOWN) {
    Message.Kind = TMessageKind::KeyDown;
    Message.Key = VirtualKeyFor(Event.key.keysym.sym);
    Message.Alt = (Event.key.keysym.mod & KMOD_ALT) != 0;
    Message.Repeat = Event.key.repeat != 0;
  } else if (Event.type == SDL_CONTROLLERBUTTONDOWN) {
    Message.Kind = TMessageKind::PadButtonDown;
    Message.Button = PadButtonOf(Event.cbutton.button);
  } else if (TrackGameController(Event)) {
  } else if (Event.type == SDL_WINDOWEVENT) {
    if (Event.window.event == SDL_WINDOWEVENT_CLOSE) Message.Kind = TMessageKind::CloseRequest;
    if (Event.window.event == SDL_WINDOWEVENT_EXPOSED) Message.Kind = TMessageKind::Paint;
    if (Event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) Message.Kind = TMessageKind::MonitorChanged;
  }
  // True means that an event was taken, not that there is something to do: the Kind may still be
  // None.
  return true;
}
