// SPDX-License-Identifier: MIT
// The page as a viewer, in the manner of video players: controls over the picture (play/pause, a
// seek bar over the whole music, the time and frame number, mute and volume, loop, copy link, copy
// embed code, save the frame, full screen) that appear when the pointer moves over the picture or on a tap and fade after two
// seconds without input while playing; the keys video players use; links to a moment (#frame=N,
// #t=SECONDS). The controls are elements of their own over the canvas and never touch its pixels.
// The demo itself is reached only through PLAYER (player.js): it shows every jump's frame exactly
// and keeps the music with the picture. Nothing here throws at the user.

const FadeAfterMs = 2000;

// The frame shown at a time in whole milliseconds, as the frames' start times are counted.
const frameAtMs = (ms, framesPerSecond) => Math.floor((ms * framesPerSecond) / 1000) + 1;

// The frame a link names: "#frame=N" or "#t=SECONDS" (the frame shown at that time); 0 for none.
export function frameFromLink(hash, framesPerSecond) {
  const fields = new URLSearchParams(hash.replace(/^#/, ''));
  const frame = fields.get('frame');
  if (frame !== null && /^\d+$/.test(frame)) return Math.max(Number(frame), 1);
  const seconds = fields.get('t');
  if (seconds !== null && /^\d+(\.\d+)?$/.test(seconds)) {
    // Counted in whole milliseconds: no binary fraction drifts a frame.
    return frameAtMs(Math.round(Number(seconds) * 1000), framesPerSecond);
  }
  return 0;
}

// "1:02.35": minutes, seconds and hundredths of a time in seconds, floored.
export function clockText(seconds) {
  const hundredths = Math.floor(Math.round(seconds * 1000) / 10);
  const minutes = Math.floor(hundredths / 6000);
  const rest = hundredths % 6000;
  return `${minutes}:${String(Math.floor(rest / 100)).padStart(2, '0')}.${String(rest % 100).padStart(2, '0')}`;
}

const element = (id) => document.getElementById(id);

export function attachViewer(player, framesPerSecond) {
  const controls = element('controls');
  const seekBar = element('seek');
  const playButton = element('play');
  const time = element('time');
  const fullscreenButton = element('fullscreen-toggle');
  const status = element('status');
  const muteButton = element('mute');
  const volumeBar = element('volume');
  const loopButton = element('loop-toggle');
  let fadeTimer = 0;
  let scrubbing = null;  // while the seek bar is dragged: { resume: whether it played before }
  let shownFrame = -1;
  let shownSound = '', shownRest = '';
  const listeners = [];

  function listen(target, type, handler, options) {
    target.addEventListener(type, handler, options);
    listeners.push(() => target.removeEventListener(type, handler, options));
  }

  // Shows the controls; while playing they fade after a while without input.
  function reveal() {
    controls.dataset.shown = 'true';
    clearTimeout(fadeTimer);
    if (!player.paused) fadeTimer = setTimeout(fade, FadeAfterMs);
  }
  function fade() {
    if (player.paused || scrubbing) return;
    controls.dataset.shown = 'false';
  }

  function say(text) {
    status.textContent = text;
  }

  const link = (frame) => `${location.href.replace(/#.*$/, '')}#frame=${frame}`;

  // The player alone at FRAME, as another page puts it in an iframe of the frame's size: this
  // page's address with the embed's parameters (the loop kept if it is on).
  function embedCode(frame) {
    const address = new URL(location.href);
    address.hash = '';
    address.search = `?embed&frame=${frame}${player.loop ? '&loop' : ''}`;
    const quoted = address.href.replace(/&/g, '&amp;').replace(/"/g, '&quot;');
    const { width, height } = player.frameSize;
    return `<iframe src="${quoted}" width="${width}" height="${height}" title="Velkor by Nubo" allow="autoplay; fullscreen" allowfullscreen></iframe>`;
  }

  function update() {
    const frame = player.frame;
    const last = player.lastFrame;
    if (seekBar.max !== String(last)) seekBar.max = String(last);
    if (frame !== shownFrame) {
      shownFrame = frame;
      const text = `${clockText(player.frameSeconds(frame))} · frame ${frame}`;
      time.textContent = text;
      if (!scrubbing) seekBar.value = String(frame);
      seekBar.setAttribute('aria-valuetext', text);
    }
    const label = player.paused ? 'Play' : 'Pause';
    if (playButton.getAttribute('aria-label') !== label) {
      playButton.setAttribute('aria-label', label);
      playButton.dataset.paused = String(player.paused);
    }
    // Called for every frame shown: the controls are written only when what they say changes.
    const muted = player.muted;
    const volume = String(Math.round(player.volume * 100));
    const sound = `${muted}:${volume}`;
    if (sound !== shownSound) {
      shownSound = sound;
      muteButton.dataset.muted = String(muted);
      muteButton.setAttribute('aria-label', muted ? 'Unmute' : 'Mute');
      muteButton.setAttribute('aria-pressed', String(muted));
      if (volumeBar.value !== volume) volumeBar.value = volume;
      volumeBar.setAttribute('aria-valuetext', `${muted ? 'muted, ' : ''}volume ${volume} %`);
    }
    const rest = `${player.loop}:${player.canFullscreen}:${player.fullscreen}`;
    if (rest !== shownRest) {
      shownRest = rest;
      loopButton.setAttribute('aria-pressed', String(player.loop));
      fullscreenButton.hidden = !player.canFullscreen;
      fullscreenButton.setAttribute('aria-label', player.fullscreen ? 'Leave full screen' : 'Full screen');
    }
  }

  function togglePlay() {
    if (player.paused) {
      player.play();
      // While playing the address is the page's own; a paused frame has its link there.
      history.replaceState(null, '', location.href.replace(/#.*$/, ''));
    } else {
      player.pause();
      history.replaceState(null, '', link(player.frame));
    }
    reveal();
  }

  function seek(frame) {
    player.seek(frame);
    if (player.paused) history.replaceState(null, '', link(player.frame));
    reveal();
  }

  async function saveFrame() {
    try {
      const { blob, frame } = await player.pngOfFrame();
      const anchor = document.createElement('a');
      anchor.href = URL.createObjectURL(blob);
      anchor.download = `velkor-frame-${frame}.png`;
      anchor.click();
      setTimeout(() => URL.revokeObjectURL(anchor.href), 10000);
      say(`Saved frame ${frame} as ${anchor.download}`);
    } catch (error) {
      console.error('velkor: the frame could not be saved:', error);
      say('The frame could not be saved.');
    }
  }

  // Copies TEXT, then says DONE; where nothing can be copied, shows it to be copied by hand.
  async function copy(text, done) {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      // Where the clipboard API is missing or refused, the selection route still copies.
      const field = document.createElement('textarea');
      field.value = text;
      field.setAttribute('readonly', '');
      field.style.position = 'fixed';
      field.style.opacity = '0';
      document.body.append(field);
      field.select();
      const copied = document.execCommand('copy');
      field.remove();
      if (!copied) {
        say(`Copy this: ${text}`);
        return;
      }
    }
    say(done);
  }

  const copyLink = () => copy(link(player.frame), `Copied the link to frame ${player.frame}`);
  const copyEmbed = () => copy(embedCode(player.frame), `Copied the embed code at frame ${player.frame}`);
  const toggleMute = () => player.setMuted(!player.muted);

  const framesIn = (seconds) => seconds * framesPerSecond;
  const frameAtTenth = (tenth) => frameAtMs(Math.floor((player.lengthMs * tenth) / 10), framesPerSecond);

  // The keys of video players. Escape stays the demo's own (velkor.js ends the demo with it).
  const keys = {
    ' ': togglePlay,
    k: togglePlay,
    ArrowLeft: () => seek(player.frame - framesIn(5)),
    ArrowRight: () => seek(player.frame + framesIn(5)),
    j: () => seek(player.frame - framesIn(10)),
    l: () => seek(player.frame + framesIn(10)),
    ',': () => player.paused && seek(player.frame - 1),
    '.': () => player.paused && seek(player.frame + 1),
    Home: () => seek(1),
    End: () => seek(player.lastFrame),
    s: saveFrame,
    m: toggleMute,
  };

  listen(document, 'keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.key === 'Escape') return;
    // A focused button takes Space and Enter as its own press.
    if ((event.key === ' ' || event.key === 'Enter') && event.target instanceof HTMLButtonElement) return;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const action = /^[0-9]$/.test(key) ? () => seek(frameAtTenth(Number(key))) : keys[key];
    if (!action) {
      if (key === 'Tab') reveal();
      return;
    }
    // Also keeps the seek bar's own arrow keys from moving it by a single frame.
    event.preventDefault();
    action();
    reveal();
  });

  // Any movement of the pointer over the picture or the controls, or a touch, shows them.
  listen(document, 'pointermove', (event) => {
    if (event.movementX !== 0 || event.movementY !== 0) reveal();
  });
  listen(document, 'pointerdown', reveal);

  listen(playButton, 'click', togglePlay);
  listen(element('copy-link'), 'click', copyLink);
  listen(element('copy-embed'), 'click', copyEmbed);
  listen(muteButton, 'click', toggleMute);
  listen(volumeBar, 'input', () => {
    player.setVolume(Number(volumeBar.value) / 100);
    if (player.muted && player.volume > 0) player.setMuted(false);
  });
  listen(loopButton, 'click', () => player.setLoop(!player.loop));
  listen(element('save-frame'), 'click', saveFrame);
  listen(fullscreenButton, 'click', async () => {
    await player.toggleFullscreen();
    update();
  });

  // Dragging the bar holds the music; each position shows its frame exactly; letting go plays on
  // from there if it played before (not from the last frame, which would end the demo).
  listen(seekBar, 'pointerdown', () => {
    scrubbing = { resume: !player.paused };
    if (!player.paused) player.pause();
  });
  listen(seekBar, 'input', () => {
    player.seek(Number(seekBar.value));
    reveal();
  });
  const letGo = () => {
    if (!scrubbing) return;
    const { resume } = scrubbing;
    scrubbing = null;
    if (resume && player.frame < player.lastFrame) player.play();
    else history.replaceState(null, '', link(player.frame));
    update();
    reveal();
  };
  listen(window, 'pointerup', letGo);
  listen(window, 'pointercancel', letGo);
  listen(seekBar, 'change', letGo);

  seekBar.min = '1';
  controls.hidden = false;
  controls.dataset.shown = 'false';
  update();

  return {
    update,
    reveal,
    // Lays the controls over the picture's box (CSS pixels).
    fit(box) {
      for (const side of ['left', 'top', 'width', 'height']) controls.style[side] = `${box[side]}px`;
    },
    detach() {
      clearTimeout(fadeTimer);
      for (const remove of listeners) remove();
      controls.hidden = true;
    },
  };
}
