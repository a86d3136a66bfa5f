// SPDX-License-Identifier: MIT
// SIGINT, SIGTERM and SIGHUP end the program at every moment, with exit code 0 as closing the
// window does. Until something must be put back (a switched display mode, a running demo) a signal
// ends the process at once; after RequireOrderlyEnd it is only recorded, and the message loop
// closes the form. A message box that is on screen is taken down either way: it is drawn in a
// forked child process (ours on X, zenity on Wayland), which is killed with the signal and
// collected (no zombie is left), and which can never outlive us (it dies with its parent, even
// when the parent is killed with SIGKILL).
#pragma once

// Installs the handlers and the fork handler; call first thing in main, before SDL starts.
void InstallTerminationHandling();
bool TerminationRequested();
void RequireOrderlyEnd();

// Brackets a message box, so that a signal can take its process down.
void BeginMessageBox();
void EndMessageBox();
