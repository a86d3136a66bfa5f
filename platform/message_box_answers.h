// SPDX-License-Identifier: MIT
// What a message box offers and answers, with the values the system's message box uses: plain
// data, for the box's own parts (its keys, each system's box) and for sdl_window.h's MessageBox.
#pragma once

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum class TMessageButtons { Ok, YesNoCancel };
enum class TMessageIcon { None, Question };
