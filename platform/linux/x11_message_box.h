// SPDX-License-Identifier: MIT
// Our message box on an X display: the layout, colours and font of SDL's own box there, answering
// the keys of message_box_keys.h, with the focus shown as SDL shows its default button (a wider
// face). Drawn in a child process, as SDL does, so that the termination handling can take it down
// with a signal (termination_signals.h) and nothing of Xlib's state is left in the program. Answers
// as ShowSystemMessageBox does; OwnerWindow is the X window it belongs to (0 for none).
#pragma once

#include "platform/system_message_box.h"

int ShowX11MessageBox(const TBoxRequest& Box, unsigned long OwnerWindow, int& ButtonId);
