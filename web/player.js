// SPDX-License-Identifier: MIT
// The player: what the viewer (and a test) asks of the demo. Every jump shows its frame exactly;
// the music follows the picture, from the frame's own time while playing, held there while paused.
// It acts only while the demo plays (STATUS.state 'playing').

// STATUS is window.velkor; MUSIC the page's Music; FRAMES the core's frames (frames.js); SCHEDULE
// the frame schedule; SCREEN the full-screen calls (fullscreen.js's available, element, enter and
// exit); CANVAS the frame canvas; RESUME starts the frame loop again; CHANGED tells the viewer that something it shows
// changed; NOTIFY(event) tells what happened ('play', 'pause', 'seeked'); SOUND_CHANGED(what) is
// told 'muted' or 'volume' after the listener changes it.
export function createPlayer({ status, music, frames, schedule, screen, canvas, resume, changed, notify, soundChanged }) {
  const isPlaying = () => status.state === 'playing';

  // Shows FRAME, clamped to the music, with the music there; whether the picture was stopped to be
  // held on the last frame (playing on would end the demo at once).
  function moveTo(frame) {
    const last = frames.lastFrame();
    const target = Math.min(Math.max(Math.trunc(frame), 1), last);
    const held = target >= last && !status.paused;
    if (held) {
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
    return held;
  }

  return {
    get frame() { return status.frame; },
    get paused() { return status.paused; },
    get lastFrame() { return frames.lastFrame(); },
    get lengthMs() { return music.lengthMs; },
    frameSeconds: frames.frameSeconds,
    // The frame's width and height, as the core draws it.
    frameSize: frames.size,
    get canFullscreen() { return screen.available(); },
    get fullscreen() { return screen.element() !== null; },

    pause() {
      if (!isPlaying() || status.paused) return;
      status.paused = true;
      music.pause();
      frames.show(status.frame);
      music.seek(frames.frameSeconds(status.frame));
      changed();
      notify('pause');
    },

    play() {
      if (!isPlaying() || !status.paused) return;
      // A picture held at the last frame starts again from the first.
      if (status.frame >= frames.lastFrame()) frames.show(1);
      status.paused = false;
      schedule.anchorAt(status.frame);
      music.play(frames.frameSeconds(status.frame));
      changed();
      notify('play');
      resume();
    },

    // To FRAME, told as a seek (and as a pause where the picture holds on the last frame).
    seek(frame) {
      if (!isPlaying()) return;
      const held = moveTo(frame);
      notify('seeked');
      if (held) notify('pause');
    },

    // As seek, telling no one: where a start puts the picture is no seek of the listener's.
    cue(frame) {
      if (isPlaying()) moveTo(frame);
    },

    // The sound changes only its gain (music.js): the frames go on as they were.
    get muted() { return music.muted; },
    get volume() { return music.volume; },
    setMuted(muted) {
      music.muted = muted;
      soundChanged('muted');
      changed();
    },
    setVolume(volume) {
      music.volume = volume;
      soundChanged('volume');
      changed();
    },

    // Whether the demo starts again from frame 1 at the music's end (session.js).
    get loop() { return status.loop; },
    setLoop(loop) {
      status.loop = loop;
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
