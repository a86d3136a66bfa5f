// SPDX-License-Identifier: MIT
// The signals that ask the program to end do so at every moment, with exit code 0 as closing the
// window does: SIGINT, SIGTERM and SIGHUP on Linux; on Windows, which has no signals to send to a
// windowed program (it is asked to close through its window, which SDL turns into a close
// request), the C runtime's SIGINT and SIGTERM (a console's Ctrl+C, raise). Until something must be
// put back (a switched display mode, a running demo) a signal ends the process at once; after
// RequireOrderlyEnd it is only recorded, and the message loop closes the form. On Linux a message
// box that is on screen is taken down either way: it is drawn in a forked child process (ours on
// X, zenity on Wayland), which is killed with the signal and collected (no zombie is left), and
// which can never outlive us (it dies with its parent, even when the parent is killed with
// SIGKILL). Windows' boxes are the system's own, in our process, and need nothing.
#pragma once

// Installs the handlers (and on Linux the fork handler); call first thing in main, before SDL starts.
void InstallTerminationHandling();
bool TerminationRequested();
void RequireOrderlyEnd();

// Brackets a message box, so that a signal can take its process down (nothing on Windows).
void BeginMessageBox();
void EndMessageBox();
