// SPDX-License-Identifier: MIT
#include "app/presentation.h"

// In a window, trims the source rectangle to what fits on the screen, moves the target point to
// match and reports whether anything is left.
TPresentation PresentationFor(bool Fullscreen, bool Active, TPoint ClientOrigin, TSize Screen, TSize View) {
  TRect R{0, 0, View.Width, View.Height};
  if (Fullscreen) return TPresentation{true, R, 0, 0};
  if (!Active) return TPresentation{false, R, 0, 0};
  TPoint P = ClientOrigin;
  if (P.X < 0) {
    R.Left = -P.X;
    P.X = 0;
  }
  if (P.Y < 0) {
    R.Top = -P.Y;
    P.Y = 0;
  }
  // On a 1920-wide screen, an 800-wide view at X = 1500 keeps 420 columns.
  if (Screen.Width < View.Width + P.X) R.Right = Screen.Width - P.X;
  if (Screen.Height < View.Height + P.Y) R.Bottom = Screen.Height - P.Y;
  const bool Empty = R.Right <= R.Left || R.Bottom <= R.Top;
  return TPresentation{!Empty, R, P.X, P.Y};
}
