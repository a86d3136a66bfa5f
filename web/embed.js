// SPDX-License-Identifier: MIT
// The embed (?embed): the picture at its frame under a play button until it plays, by the button,
// the parent page's play command or the address's autoplay. There is no question to ask in another
// page: it plays in its frame, and full screen stays the viewer's control where the engine allows
// it. The parent's commands (remote.js) act through the player as the viewer's controls do.

// STATUS is window.velkor; BUTTON the poster's play button; HOLDS why the page holds the demo
// (holds.js).
export function createEmbed({ status, button, holds }) {
  // Once the poster is shown: the demo's FRAMES and PLAYER; START(frame) plays it from FRAME;
  // PARENT the parent page (remote.js); TELL(event) tells it what happened, as the player does.
  let demo = null;
  // The frame the poster shows and plays from.
  let posterFrame = 1;

  function showFrame(frame) {
    posterFrame = Math.min(frame, demo.frames.lastFrame());
    demo.frames.show(posterFrame);
  }

  function play() {
    if (status.state !== 'poster') return;
    button.hidden = true;
    demo.start(posterFrame);
  }

  // What the parent's commands act on (remote.js's CONTROL).
  const control = {
    refuses(command) {
      if (command === 'getState') return null;
      if (!demo || status.state === 'loading') return `${command}: the player is not ready yet`;
      if (status.state !== 'poster' && status.state !== 'playing') return `${command}: the demo has ${status.state}`;
      return null;
    },
    play() {
      if (status.state === 'poster') play();
      else demo.player.play();
    },
    pause() {
      // The parent's pause stands when the page is seen again.
      holds.keepPaused();
      demo.player.pause();
    },
    seek(frame) {
      if (status.state !== 'poster') {
        demo.player.seek(frame);
        return;
      }
      showFrame(frame);
      demo.tell('seeked');
    },
    setMuted: (muted) => demo.player.setMuted(muted),
    setVolume: (volume) => demo.player.setVolume(volume),
    lastFrame: () => demo.frames.lastFrame(),
    state: () => ({
      frame: status.frame, paused: status.state !== 'playing' || status.paused, muted: status.muted,
      volume: status.volume, loop: status.loop, frames: demo ? demo.frames.lastFrame() : 0,
    }),
  };

  return {
    control,

    // Shows LOADED's poster at FRAME (the last frame at most); with AUTOPLAY it plays at once.
    showPoster(loaded, frame, autoplay) {
      demo = loaded;
      showFrame(frame);
      button.hidden = false;
      button.focus();
      button.addEventListener('click', play, { once: true });
      demo.parent.send('ready', { frames: demo.frames.lastFrame() });
      // Without a gesture the engine may hold the sound back: the music then plays silent, in step,
      // and is heard from the first click or key in the player on (music.wake()).
      if (autoplay) play();
    },
  };
}
