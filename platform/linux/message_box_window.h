// SPDX-License-Identifier: MIT
// Our message box on Linux: a small window of the program's own through SDL, so that one route
// serves X11 and Wayland alike, at the desktop's scale (X11's Xft.dpi, the Wayland output's own),
// its picture drawn by message_box_picture.h in the desktop's font (desktop_font.h). It answers the
// keys of message_box_keys.h, a game controller's A, B and d-pad, and the mouse; a key or button
// answers when it is let go after going down in the box (the Return that started the program is
// not an answer); closing its window answers -1. Events that are not the box's (the program's own
// timer, above all) wait in SDL's queue for the program. Answers as SDL_ShowMessageBox does:
// negative, with the reason in SDL_GetError, when it cannot be shown (no display, no font).
#pragma once

#include "platform/system_message_box.h"

int ShowOwnMessageBox(const TBoxRequest& Box, int& ButtonId);
