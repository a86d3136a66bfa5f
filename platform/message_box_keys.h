// SPDX-License-Identifier: MIT
// How our own message box answers the keyboard, the way the system's box does on Windows: Y and N
// answer Yes and No (where the box has them), Escape answers with its Escape button, Return and
// Space with the button that has the focus; Tab, Right and Down move the focus to the next button,
// Shift+Tab, Left and Up to the one before, round the row. Other keys do nothing. A game
// controller answers as consoles do: A presses the focused button, B is Escape, the d-pad moves.
#pragma once

#include <span>

#include "platform/game_controllers.h"

enum class TBoxKey { Other, Yes, No, Escape, Press, Next, Previous };

struct TBoxKeyOutcome {
  int Focus = 0;    // index of the button that has the focus after the key
  int Chosen = -1;  // index of the button the key answers with; -1: the box stays
};

// ButtonIds: the buttons' answers (TModalResult values) in row order; EscapeIndex: the button that
// Escape answers with, -1 for none.
TBoxKeyOutcome BoxKeyOutcome(TBoxKey Key, int Focus, std::span<const int> ButtonIds, int EscapeIndex);

// What a pad's button is to a box.
TBoxKey BoxKeyForPad(TPadButton Button);
