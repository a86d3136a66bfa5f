// SPDX-License-Identifier: MIT
// The demo's run, from its start (the question's answer or the poster's play) to its end (the
// music's end, Escape, the page left, a frame that fails): the frame loop draws the core's frames
// on their schedule while the music plays, and with the loop on starts again from frame 1 at the
// music's end. The viewer's controls are on the page while it runs.

// STATUS is window.velkor; MUSIC the page's Music; FRAMES, SCHEDULE and PLAYER the demo's
// (frames.js, schedule.js, player.js); PICTURE shows the frame on VIEW, its canvas; SCREEN
// fullscreen.js's enter and exit; HOLDS why the page holds the demo (holds.js); ATTACH_VIEWER()
// puts the viewer's controls on the page (viewer.js); SET_STATE(state) shows the page's state;
// TELL(event) tells the embed's parent what happened ('play', 'ended'), FRAME_SHOWN(frame, now)
// that a frame was presented.
export function createSession({ status, music, frames, schedule, player, picture, view, screen, holds, attachViewer, setState,
                                tell, frameShown }) {
  let viewer = null;

  // Every overdue frame is drawn, one after another, and only the last is presented: late ticks
  // never skip a frame of the animation.
  function tick() {
    if (status.state !== 'playing' || status.paused) return;
    const now = performance.now();
    try {
      let drawn = 0;
      for (; schedule.due(frames.next(), now); ++drawn) frames.renderWithMusic();
      if (drawn > 0) {
        frames.present();
        frameShown(status.frame, now);
      }
      status.dueBy = now;
    } catch (error) {
      console.error('velkor: a frame failed:', error);
      end('failed');
      return;
    }
    // The demo ends with its music, as the program's timer sees it: once the position is the length.
    const [length, position] = frames.readMusic();
    if (position >= length) {
      if (!status.loop) {
        end();
        return;
      }
      startFromTheTop();
    }
    requestAnimationFrame(tick);
  }

  // Frame 1 due now with the music from its start, the core's cycle back at its beginning: what a
  // fresh start draws, whatever was shown before (a poster, a pass of the loop).
  function startFromTheTop() {
    frames.restart();
    schedule.anchorAt(1);
    music.play(0);
    status.passes += 1;
  }

  function start(fullscreen, frame) {
    view.hidden = false;
    viewer = attachViewer();
    picture.fit();
    // Both the full screen and the music ride on the answer's user activation. Without a Fullscreen
    // API, or refused, the demo plays in the page, which the picture fills as in a window: the whole
    // page goes full screen, so the picture is fitted there the same way.
    status.fullscreen = fullscreen;
    if (fullscreen) {
      screen.enter(document.documentElement).then((entered) => {
        if (!entered) status.fullscreen = false;
      });
    }
    setState('playing');
    // A link to a moment jumps there as a seek does (exactly, and held on the last frame rather
    // than ending at once).
    startFromTheTop();
    if (frame > 1) player.cue(frame);
    tell('play');
    holds.started({
      playing: () => status.state === 'playing',
      paused: () => status.paused,
      pause: () => player.pause(),
      play: () => player.play(),
      reveal: () => viewer.reveal(),
    });
    viewer.update();
    requestAnimationFrame(tick);
  }

  function end(state = 'ended') {
    if (status.state !== 'playing') return;
    setState(state);
    status.paused = false;
    music.close();
    viewer.detach();
    screen.exit();
    frames.clear();
    tell('ended');
  }

  return {
    start,
    end,
    // The frame loop again, after a pause.
    resume: () => requestAnimationFrame(tick),
    // The viewer while the demo runs (and after its end, detached); null before.
    get viewer() {
      return viewer;
    },
  };
}
