// SPDX-License-Identifier: MIT
// The line --timing prints when the demo ends: how its frames reached the screen and its sound the
// listener, as the program counted and estimated them. The refresh is measured where the window
// system says which refresh showed which frame (Wayland's frame callbacks), and there alone are
// the refreshes that showed no new frame (repeated) and the frames it never showed known;
// elsewhere the refresh is the display's mode as it reports it, and the line says what it cannot
// know.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TTiming {
  double RefreshHz = 0;  // 0: unknown
  bool RefreshMeasured = false;
  int64_t Drawn = 0;
  int64_t Presented = 0;  // handed to the window system
  int64_t Withheld = 0;   // drawn and not handed over (the next frame was due, or the window not active)
  int64_t Late = 0;       // handed over after their moment (drawn too late for it)
  std::optional<int64_t> Repeated;
  std::optional<int64_t> Replaced;    // handed over, and replaced before any refresh showed them
  std::optional<double> SoundLateMs;  // how much later the music is heard than its picture is shown
};

std::string TimingReport(const TTiming& Timing);
