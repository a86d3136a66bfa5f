// SPDX-License-Identifier: MIT
// The player: what the viewer (and a test) asks of the demo. Every jump shows its frame exactly;
// the music follows the picture, from the frame's own time while playing, held there while paused.
// It acts only while the demo plays (STATUS.state 'playing').

// STATUS is window.velkor; MUSIC the page's Music; FRAMES the core's frames (frames.js); SCHEDULE
// the frame schedule; SCREEN the full-screen calls (fullscreen.js's available, element, enter and
// exit); CANVAS the frame canvas; RESUME starts the frame loop again; CHANGED tells the viewer that something it shows
// changed.
export function createPlayer({ status, music, frames, schedule, screen, canvas, resume, changed }) {
  const isPlaying = () => status.state === 'playing';

  return {
    get frame() { return status.frame; },
    get paused() { return status.paused; },
    get lastFrame() { return frames.lastFrame(); },
    get lengthMs() { return music.lengthMs; },
    frameSeconds: frames.frameSeconds,
    get canFullscreen() { return screen.available(); },
    get fullscreen() { return screen.element() !== null; },

    pause() {
      if (!isPlaying() || status.paused) return;
      status.paused = true;
      music.pause();
      frames.show(status.frame);
      music.seek(frames.frameSeconds(status.frame));
      changed();
    },

    play() {
      if (!isPlaying() || !status.paused) return;
      // A picture held at the last frame starts again from the first.
      if (status.frame >= frames.lastFrame()) frames.show(1);
      status.paused = false;
      schedule.anchorAt(status.frame);
      music.play(frames.frameSeconds(status.frame));
      changed();
      resume();
    },

    // To FRAME, clamped to the music. Where it is the last frame, the picture holds there (playing
    // on would end the demo at once).
    seek(frame) {
      if (!isPlaying()) return;
      const last = frames.lastFrame();
      const target = Math.min(Math.max(Math.trunc(frame), 1), last);
      if (target >= last && !status.paused) {
        status.paused = true;
        music.pause();
      }
      frames.show(target);
      if (status.paused) {
        music.seek(frames.frameSeconds(target));
      } else {
        schedule.anchorAt(target);
        music.play(frames.frameSeconds(target));
      }
      changed();
    },

    // Resolves with the frame canvas as a PNG (the exact frame, drawn exactly first if it was not).
    pngOfFrame() {
      if (!frames.exact) frames.show(status.frame);
      const frame = status.frame;
      return new Promise((resolve, reject) => {
        canvas.toBlob((blob) => (blob ? resolve({ blob, frame }) : reject(new Error('no PNG of the canvas'))), 'image/png');
      });
    },

    async toggleFullscreen() {
      if (screen.element()) {
        // Leaving by the viewer's own button is no end of the demo.
        status.fullscreen = false;
        screen.exit();
      } else {
        await screen.enter(document.documentElement);
      }
    },
  };
}
