// SPDX-License-Identifier: MIT
// The page's states: loads the drawing core (with or without WebAssembly SIMD, as the engine
// allows) and the music, showing how far it is, asks "Fullscreen?", then plays the core's frames
// on their schedule (60 a second) while the music plays, until the music ends, Escape is pressed
// or the page is left. Beyond the program, the page is a viewer (viewer.js) that pauses, steps,
// seeks and links to any frame through the player (player.js), mutes, sets the volume and loops.
// Hidden, or as an embed scrolled out of view, it pauses and goes on where it was when it is seen
// again. The address can make it an embed (?embed: the player alone, a poster with a play button
// instead of the question, driven by its parent page through remote.js) and sets the other choices
// address.js reads. The page stores only the listener's mute and volume (sound_settings.js).
// window.velkor (and the body's data-state / data-frame) shows what it is doing.
// The page names its files (the canvas's data-core and data-core-nosimd, the body's data-music);
// the one-file page names them as data: URLs, so the same code loads them there without a network.
// Only this script imports: the other modules take what they need as arguments.
import { AddressError, readAddress } from './address.js';
import { hasSimd, hasWebAssembly, loadCore } from './core_loader.js';
import { createDownloads } from './download.js';
import { createFrames } from './frames.js';
import { enterFullscreen, exitFullscreen, fullscreenAvailable, fullscreenElement, onFullscreenChange } from './fullscreen.js';
import { Messages, showMessage } from './messages.js';
import { Music } from './music.js';
import { createPicture } from './picture.js';
import { createPlayer } from './player.js';
import { attachRemote } from './remote.js';
import { createSchedule } from './schedule.js';
import { loadSound, saveSound } from './sound_settings.js';
import { attachViewer, frameFromLink } from './viewer.js';

const element = (id) => document.getElementById(id);
const view = element('view');
const frameCanvas = element('frame');
const music = new Music();
const downloads = createDownloads(element('loading-bar'), element('loading-text'));

// state: loading, question, poster (the embed's, before it plays), playing, ended, cancelled,
// no-music, bad-music, bad-address or failed; paused: the viewer holds the picture (state stays
// playing); loop: whether it starts again at the music's end; passes: how many times it started from
// frame 1; embed: whether the page is the embed; frame: the frame on the canvas; length, position:
// the music clock (ms) it was drawn with; dueBy: the page's clock (performance.now(), ms) at the
// last frame tick, by which that frame was the last one due; musicSeconds, musicPlaying,
// musicAudible: where the listener is, whether the music plays and is heard; muted, volume,
// musicGain: the sound's settings and the gain the audio graph applies; simd: whether the core uses
// WebAssembly SIMD.
const velkor = {
  state: 'loading', paused: false, frame: 0, length: 0, position: 0, dueBy: 0, fullscreen: false, simd: false,
  loop: false, passes: 0, embed: false,
  get muted() { return music.muted; },
  get volume() { return music.volume; },
  get musicGain() { return music.gain; },
  get musicSeconds() { return music.seconds; },
  get musicPlaying() { return music.playing; },
  get musicAudible() { return music.audible; },
};
window.velkor = velkor;

// Once the core is loaded: { framesPerSecond, frames, schedule, player }.
let demo = null;
let viewer = null;
let picture = null;
// The address's choices (address.js); the embed's parent's API (remote.js), where it is embedded;
// the frame the embed's poster shows and plays from.
let address = { embed: false, frame: 0, autoplay: false, muted: false, loop: false, controls: true };
let remote = null;
let posterFrame = 1;
// While set, the player's events are not the parent's to hear.
let quiet = false;

function setState(state) {
  velkor.state = state;
  document.body.dataset.state = state;
}

function fail(text, state) {
  showMessage(element('message'), [element('loading'), element('question'), view], text);
  setState(state);
  remote?.send('error', { message: text });
}

// Every overdue frame is drawn, one after another, and only the last is presented: late ticks
// never skip a frame of the animation.
function tick() {
  if (velkor.state !== 'playing' || velkor.paused) return;
  const { frames, schedule } = demo;
  const now = performance.now();
  try {
    let drawn = 0;
    for (; schedule.due(frames.next(), now); ++drawn) frames.renderWithMusic();
    if (drawn > 0) {
      frames.present();
      remote?.frameShown(velkor.frame, now);
    }
    velkor.dueBy = now;
  } catch (error) {
    console.error('velkor: a frame failed:', error);
    end('failed');
    return;
  }
  // The demo ends with its music, as the program's timer sees it: once the position is the length.
  const [length, position] = frames.readMusic();
  if (position >= length) {
    if (!velkor.loop) {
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
  demo.frames.restart();
  demo.schedule.anchorAt(1);
  music.play(0);
  velkor.passes += 1;
}

// Why the page holds the demo by itself (hidden, out of view): paused while any is left, and
// played on once none is, if it played before the first.
const holds = new Set();
let playOnRelease = false;

function hold(reason) {
  if (holds.has(reason)) return;
  holds.add(reason);
  if (holds.size === 1 && velkor.state === 'playing') {
    playOnRelease = !velkor.paused;
    demo.player.pause();
    viewer?.reveal();
  }
}

function release(reason) {
  if (!holds.delete(reason) || holds.size > 0) return;
  if (playOnRelease && velkor.state === 'playing') demo.player.play();
  playOnRelease = false;
}

function start(fullscreen, frame) {
  element('question').hidden = true;
  element('poster-play').hidden = true;
  view.hidden = false;
  viewer = attachViewer(demo.player, demo.framesPerSecond);
  picture.fit();
  // Both the full screen and the music ride on the answer's user activation. Without a Fullscreen
  // API, or refused, the demo plays in the page, which the picture fills as in a window: the whole
  // page goes full screen, so the picture is fitted there the same way.
  velkor.fullscreen = fullscreen;
  if (fullscreen) {
    enterFullscreen(document.documentElement).then((entered) => {
      if (!entered) velkor.fullscreen = false;
    });
  }
  setState('playing');
  // A link to a moment jumps there as a seek does (exactly, and held on the last frame rather
  // than ending at once).
  startFromTheTop();
  if (frame > 1) {
    // Where it starts, not a seek of the parent's.
    quiet = true;
    demo.player.seek(frame);
    quiet = false;
  }
  remote?.send('play', { frame: velkor.frame });
  // Started where it is not seen (an autoplay out of view, or in a tab behind): it waits there.
  if (holds.size > 0 && !velkor.paused) {
    playOnRelease = true;
    demo.player.pause();
  }
  viewer.update();
  requestAnimationFrame(tick);
}

function end(state = 'ended') {
  if (velkor.state !== 'playing') return;
  setState(state);
  velkor.paused = false;
  music.close();
  viewer?.detach();
  exitFullscreen();
  demo.frames.clear();
  remote?.send('ended', { frame: velkor.frame });
}

function ask() {
  setState('question');
  element('loading').hidden = true;
  element('question').hidden = false;
  // Read when the question is answered: a link followed meanwhile counts.
  const linked = () => frameFromLink(location.hash, demo.framesPerSecond) || address.frame;
  element('yes').focus();
  element('yes').addEventListener('click', () => start(true, linked()), { once: true });
  element('no').addEventListener('click', () => start(false, linked()), { once: true });
  element('cancel').addEventListener('click', () => {
    element('question').hidden = true;
    setState('cancelled');
  }, { once: true });
}

// The embed: the picture at its frame under a play button; played by the button, the parent's
// play command or the address's autoplay. There is no question to ask in another page: it plays
// in its frame, and full screen stays the viewer's control where the engine allows it.
function showPoster() {
  setState('poster');
  element('loading').hidden = true;
  view.hidden = false;
  picture.fit();
  showPosterFrame(address.frame || 1);
  const button = element('poster-play');
  button.hidden = false;
  button.focus();
  button.addEventListener('click', () => start(false, posterFrame), { once: true });
  remote?.send('ready', { frames: demo.frames.lastFrame() });
  // Without a gesture the engine may hold the sound back: the music then plays silent, in step,
  // and is heard from the first click or key in the player on (music.wake()).
  if (address.autoplay) start(false, posterFrame);
}

function showPosterFrame(frame) {
  posterFrame = Math.min(frame, demo.frames.lastFrame());
  demo.frames.show(posterFrame);
}

// The parent page's commands (remote.js), through the player as the viewer's controls go.
const control = {
  refuses(command) {
    if (command === 'getState') return null;
    if (!demo || velkor.state === 'loading') return `${command}: the player is not ready yet`;
    if (velkor.state !== 'poster' && velkor.state !== 'playing') return `${command}: the demo has ${velkor.state}`;
    return null;
  },
  play() {
    if (velkor.state === 'poster') element('poster-play').click();
    else demo.player.play();
  },
  pause() {
    // The parent's pause stands when the page is seen again.
    playOnRelease = false;
    demo.player.pause();
  },
  seek(frame) {
    if (velkor.state !== 'poster') {
      demo.player.seek(frame);
      return;
    }
    showPosterFrame(frame);
    remote.send('seeked', { frame: velkor.frame });
  },
  setMuted: (muted) => demo.player.setMuted(muted),
  setVolume: (volume) => demo.player.setVolume(volume),
  lastFrame: () => demo.frames.lastFrame(),
  state: () => ({
    frame: velkor.frame, paused: velkor.state !== 'playing' || velkor.paused, muted: music.muted,
    volume: music.volume, loop: velkor.loop, frames: demo ? demo.frames.lastFrame() : 0,
  }),
};

document.addEventListener('keydown', (event) => {
  if (event.key !== 'Escape') return;
  if (velkor.state === 'question') element('cancel').click();
  // An embed is not ended by a key: Escape only leaves its full screen, as the browser does.
  else if (!velkor.embed) end();
});
// A sound the engine held back until a gesture joins in at the first one.
for (const gesture of ['pointerdown', 'keydown']) document.addEventListener(gesture, () => music.wake(), true);
// The browser takes Escape in full screen to leave it: leaving the full screen that Yes asked for
// ends the demo too.
onFullscreenChange(() => {
  if (!fullscreenElement() && velkor.fullscreen) end();
  viewer?.update();
});
window.addEventListener('pagehide', () => end());
// A moment in another tab keeps the viewer's place, as the program keeps running behind other
// windows; the music and the frames stop together.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') hold('hidden');
  else release('hidden');
});

// The demo's parts around the loaded CORE.
function assemble(core) {
  // The viewer's controls lie over the picture.
  picture = createPicture(view, frameCanvas, core, (box) => viewer?.fit(box));
  const framesPerSecond = core._VelkorFramesPerSecond();
  const frames = createFrames({ core, music, frame: frameCanvas, picture, status: velkor, presented: () => viewer?.update() });
  const schedule = createSchedule(framesPerSecond);
  const screen = { available: fullscreenAvailable, element: fullscreenElement, enter: enterFullscreen, exit: exitFullscreen };
  const player = createPlayer({
    status: velkor, music, frames, schedule, screen, canvas: frameCanvas,
    resume: () => requestAnimationFrame(tick), changed: () => viewer?.update(),
    notify: (event) => quiet || remote?.send(event, { frame: velkor.frame }),
    soundChanged: (what) => {
      if (what === 'muted') keptMuted = music.muted;
      saveSound(storage, { muted: keptMuted, volume: music.volume });
    },
  });
  return { framesPerSecond, frames, schedule, player };
}

// What WORK resolves with; null after showing TEXT as STATE when it fails (the details go to the
// console, under WHAT).
async function attempt(work, what, text, state) {
  try {
    return await work;
  } catch (error) {
    console.error(`velkor: ${what}:`, error);
    fail(typeof text === 'function' ? text(error) : text, state);
    return null;
  }
}

const storage = () => window.localStorage;
// The mute as remembered: the address's is not, until the listener mutes or unmutes.
let keptMuted = false;

// The address's choices, before anything loads; false after refusing one.
function choose() {
  try {
    address = readAddress(location.search);
  } catch (error) {
    if (!(error instanceof AddressError)) throw error;
    fail(error.message, 'bad-address');
    return false;
  }
  velkor.embed = address.embed;
  velkor.loop = address.loop;
  document.body.dataset.controls = address.controls ? 'on' : 'off';
  // The address's mute is for this visit: the remembered setting stays as the listener left it.
  const sound = loadSound(storage);
  keptMuted = sound.muted;
  music.muted = address.muted || sound.muted;
  music.volume = sound.volume;
  if (document.visibilityState === 'hidden') holds.add('hidden');
  if (address.embed && window.parent !== window) {
    remote = attachRemote(control);
    // Embedded, out of the parent's view is as hidden.
    new IntersectionObserver(([entry]) => {
      if (entry.isIntersecting) release('out of view');
      else hold('out of view');
    }).observe(document.documentElement);
  }
  return true;
}

async function main() {
  if (!choose()) return;
  downloads.show();
  if (!hasWebAssembly()) {
    fail(Messages.noWebAssembly, 'failed');
    return;
  }
  velkor.simd = hasSimd();
  const files = { simd: view.dataset.core, plain: view.dataset.coreNosimd };
  const importCore = (simd) => (simd ? import('./velkor_core.mjs') : import('./velkor_core_nosimd.mjs'));
  const coreLoaded = loadCore(velkor.simd, files, importCore, downloads.download);
  coreLoaded.catch(() => {});  // reported below, once the music is there
  const bytes = await attempt(downloads.download(document.body.dataset.music), 'the music file cannot be had',
                              Messages.noMusic, 'no-music');
  if (!bytes) return;
  const decoded = await attempt(music.decode(bytes).then(() => true), 'the music cannot be played',
                                (error) => (error.kind === 'no-web-audio' ? Messages.noWebAudio : Messages.undecodable), 'bad-music');
  if (!decoded) return;
  demo = await attempt(coreLoaded.then(assemble), 'the core did not start', Messages.coreFailed, 'failed');
  if (!demo) return;
  if (address.embed) showPoster();
  else ask();
}

main();
