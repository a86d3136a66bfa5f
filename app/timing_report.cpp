// SPDX-License-Identifier: MIT
#include "app/timing_report.h"

#include <cmath>
#include <cstdio>

namespace {

// Builds the timing line from left to right, putting words in place of figures that are unknown.
// The sound's offset comes last, so its cases can each return the finished line.
std::string Fixed(double Value, int Decimals) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.*f", Decimals, Value);
  return Text;
}

}  // namespace

std::string TimingReport(const TTiming& Timing) {
  std::string Line = "timing: refresh ";
  if (Timing.RefreshHz > 0)
    Line += Fixed(Timing.RefreshHz, Timing.RefreshMeasured ? 2 : 0) +
            (Timing.RefreshMeasured ? " Hz (measured)" : " Hz (as the display reports it)");
  else
    Line += "unknown";
  Line += ", " + std::to_string(Timing.Drawn) + " frames drawn, " + std::to_string(Timing.Presented) + " presented, ";
  Line += Timing.Repeated ? std::to_string(*Timing.Repeated) + " repeated" : "repeats unknown";
  // Frames the program withheld plus those the display replaced; an unknown Replaced adds 0, and
  // the line says so.
  const int64_t Skipped = Timing.Withheld + Timing.Replaced.value_or(0);
  Line +=
      ", " + std::to_string(Skipped) + " skipped" + (Timing.Replaced ? "" : " (by the program; the display's unknown)");
  Line += ", " + std::to_string(Timing.Late) + " late; ";
  if (!Timing.SoundLateMs) return Line + "sound offset unknown";
  const double Late = *Timing.SoundLateMs;
  // The size is rounded first and the sign read after: -12.6 gives "13 ms before", while 0.3
  // either way rounds to 0.
  const long Whole = std::lrint(std::fabs(Late));
  if (Whole == 0) return Line + "sound with the picture";
  return Line + "sound " + std::to_string(Whole) + " ms " + (Late > 0 ? "after" : "before") + " the picture";
}
