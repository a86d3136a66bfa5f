// SPDX-License-Identifier: MIT
// The messages the main thread takes in, translated from SDL's event queue: the window's close
// request, a key, a game controller's button, a repaint, the timer's tick and a frame clock's
// request to run something on the main thread (pads plugged in or out are opened and closed on the
// way: game_controllers.h). Timer and Synchronize may be posted from any thread; a timer tick that is still
// queued is not queued a second time. (Signals do not come this way: termination_signals.h has its
// own handlers.)
#pragma once

#include <cstdint>

#include "platform/game_controllers.h"

// MonitorChanged: the window was moved onto another monitor.
enum class TMessageKind { None, CloseRequest, KeyDown, PadButtonDown, Paint, Timer, Synchronize, MonitorChanged };

struct TMessage {
  TMessageKind Kind = TMessageKind::None;
  uint16_t Key = 0;                       // KeyDown: the virtual key code (27 for Escape), 0 for keys without one
  bool Alt = false;                       // KeyDown: with Alt held
  bool Repeat = false;                    // KeyDown: the key's repetition while it is held
  TPadButton Button = TPadButton::Other;  // PadButtonDown
};

constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_F11 = 122;

// Registers the program's own event types; needs SDL's event subsystem. False when SDL has none left.
bool RegisterMessages();

// Waits up to TimeoutMs for the next message; false when none came. Events of no interest to the
// program are consumed and reported as None.
bool WaitMessage(TMessage& Message, int TimeoutMs);

void PostMessage(TMessageKind Kind);

// Has the main thread run Call at its next message (the problems' boxes that another thread's
// reports made due, problem_report.h); WaitMessage runs it and reports None.
void PostMainThreadCall(void (*Call)());
// Runs the calls still waiting in the queue (at the platform's end, when no message will come).
void RunPostedMainThreadCalls();
