// SPDX-License-Identifier: MIT
// The frame schedule: frames are due at the core's rate from an anchor (a frame and the page's
// clock, performance.now() in ms, at which it was due), so that late animation frames catch up
// instead of slowing the demo down. Every jump and every start sets a new anchor.

export function createSchedule(framesPerSecond) {
  let anchorFrame = 1;
  let anchorTime = 0;
  return {
    // FRAME is due now.
    anchorAt(frame, now = performance.now()) {
      anchorFrame = frame;
      anchorTime = now;
    },
    // Whether FRAME is due by NOW.
    due(frame, now) {
      return anchorTime + ((frame - anchorFrame) * 1000) / framesPerSecond <= now;
    },
  };
}
