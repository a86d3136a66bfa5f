// SPDX-License-Identifier: MIT
// When a finished frame goes to a screen that the window system samples at each of its refreshes
// (TPrimarySurface::Sampled: a Wayland compositor). Which refresh shows a frame follows from the
// schedule alone: the first that comes PresentationDelay or more after the frame was due, never
// how long the frame took to draw or the clock to wake (handed over as soon as it is drawn, a frame
// due close to the compositor's moment falls before or after it by chance, and the picture
// stutters there). Where the refreshes' times are known (the compositor's frame callbacks), the
// frame is handed over in the middle of the first interval between refreshes that starts half an
// interval or less before that moment, as far as can be from the compositor's moment, which comes
// late on a busy machine; elsewhere PresentationDelay after it was due. And not at all once its
// successor is due, which is newer. A frame drawn after its moment goes at once, late. Where
// copies are shown as they are made (X11, Windows), frames go as they always did.
#pragma once

#include <cstdint>

#include "app/frame_schedule.h"
#include "platform/refresh_grid.h"

// After the frame was due: more than waking for it and drawing it take, so that nearly every frame
// is handed over at its moment, and well under a frame's time, so that the clock is not held up.
constexpr int64_t PresentationDelayMicroseconds = 8000;

struct TPacing {
  bool Present = true;
  int64_t At = 0;     // the counter reading at which it is handed over
  bool Late = false;  // drawn after that moment
};

// How long after its deadline a frame is in the middle of its time on the screen: drawn, handed
// over (at once where copies are shown as they are made; PresentationDelay later, then at the
// compositor's next refresh, half a refresh on average, where the screen is sampled), and then
// shown for a frame's time. The frame clock starts the schedule this much before the music is
// heard, so that each frame is on the screen around the moment of its music.
constexpr int64_t DrawingMicroseconds = 3500;
constexpr int64_t HandOverToMiddleMicroseconds(bool Sampled) {
  const int64_t HalfFrame = 1'000'000 / FramesPerSecond / 2;
  return Sampled ? 2 * HalfFrame : HalfFrame;
}
constexpr int64_t LeadMicroseconds(bool Sampled) {
  return (Sampled ? PresentationDelayMicroseconds : DrawingMicroseconds) + HandOverToMiddleMicroseconds(Sampled);
}

// How near a frame's moment may come to the line between two refreshes before the refresh after
// its predecessor's is kept: more than the jitter of the refreshes' times as the compositor gives
// them (whole milliseconds, taken as it wakes), so that frames whose moments drift across the line
// cross it once, and the picture does not flicker between showing one twice and skipping one.
constexpr int64_t StickyMicroseconds = 2000;

// PreviousAt: when the frame before was handed over (0: none).
constexpr TPacing PaceFrame(const TFrameDeadlines& Due, int64_t Now, int64_t Frequency, const TRefreshGrid& Grid = {},
                            int64_t PreviousAt = 0) {
  int64_t At = Due.This + PresentationDelayMicroseconds * Frequency / 1'000'000;
  if (Grid.Known && Grid.Period > 0) {
    // The middle of the first interval between refreshes that begins no earlier than half an
    // interval before that moment: never before the frame is drawn, at most an interval later.
    const int64_t P = Grid.Period;
    const int64_t Since = At + P / 2 - Grid.Last;
    const auto Floor = [P](int64_t Ticks) { return Ticks >= 0 ? Ticks / P : -((-Ticks + P - 1) / P); };
    int64_t Refreshes = -Floor(-Since);  // rounded up
    if (PreviousAt != 0) {
      // The interval after the predecessor's, where the moment is that near to it.
      const int64_t After = Floor(PreviousAt + P / 2 - Grid.Last + P / 2) + 1;
      const int64_t Sticky = StickyMicroseconds * Frequency / 1'000'000;
      if ((After == Refreshes + 1 && Refreshes * P - Since < Sticky) ||
          (After == Refreshes - 1 && Since - After * P < Sticky))
        Refreshes = After;
    }
    At = Grid.Last + Refreshes * P - P / 2;
  }
  return TPacing{Now <= Due.Next, At, Now > At};
}
