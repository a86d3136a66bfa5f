// SPDX-License-Identifier: MIT
// The page's states: loads the drawing core (with or without WebAssembly SIMD, as the engine
// allows) and the music, showing how far it is, asks "Fullscreen?", then plays the core's frames
// on their schedule (60 a second) while the music plays, until the music ends, Escape is pressed
// or the page is left. Beyond the program, the page is a viewer (viewer.js) that pauses, steps,
// seeks and links to any frame through the player (player.js). The page stores nothing.
// window.velkor (and the body's data-state / data-frame) shows what it is doing.
// The page names its files (the canvas's data-core and data-core-nosimd, the body's data-music);
// the one-file page names them as data: URLs, so the same code loads them there without a network.
// Only this script imports: the other modules take what they need as arguments.
import { hasSimd, hasWebAssembly, loadCore } from './core_loader.js';
import { createDownloads } from './download.js';
import { createFrames } from './frames.js';
import { enterFullscreen, exitFullscreen, fullscreenAvailable, fullscreenElement, onFullscreenChange } from './fullscreen.js';
import { Messages, showMessage } from './messages.js';
import { Music } from './music.js';
import { createPicture } from './picture.js';
import { createPlayer } from './player.js';
import { createSchedule } from './schedule.js';
import { attachViewer, frameFromLink } from './viewer.js';

const element = (id) => document.getElementById(id);
const view = element('view');
const frameCanvas = element('frame');
const music = new Music();
// The viewer's controls lie over the picture.
const picture = createPicture(view, frameCanvas, (box) => viewer?.fit(box));
const downloads = createDownloads(element('loading-bar'), element('loading-text'));

// state: loading, question, playing, ended, cancelled, no-music, bad-music or failed; paused: the
// viewer holds the picture (state stays playing); frame: the frame on the canvas; length, position:
// the music clock (ms) it was drawn with; dueBy: the page's clock (performance.now(), ms) at the
// last frame tick, by which that frame was the last one due; musicSeconds, musicPlaying,
// musicAudible: where the listener is, whether the music plays and is heard; simd: whether the
// core uses WebAssembly SIMD.
const velkor = {
  state: 'loading', paused: false, frame: 0, length: 0, position: 0, dueBy: 0, fullscreen: false, simd: false,
  get musicSeconds() { return music.seconds; },
  get musicPlaying() { return music.playing; },
  get musicAudible() { return music.audible; },
};
window.velkor = velkor;

// Once the core is loaded: { framesPerSecond, frames, schedule, player }.
let demo = null;
let viewer = null;

function setState(state) {
  velkor.state = state;
  document.body.dataset.state = state;
}

function fail(text, state) {
  showMessage(element('message'), [element('loading'), element('question'), view], text);
  setState(state);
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
    if (drawn > 0) frames.present();
    velkor.dueBy = now;
  } catch (error) {
    console.error('velkor: a frame failed:', error);
    end('failed');
    return;
  }
  // The demo ends with its music, as the program's timer sees it: once the position is the length.
  const [length, position] = frames.readMusic();
  if (position >= length) {
    end();
    return;
  }
  requestAnimationFrame(tick);
}

function start(fullscreen, frame) {
  element('question').hidden = true;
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
  // Frame 1 is due now; a link to a moment jumps there as a seek does (exactly, and held on the
  // last frame rather than ending at once).
  demo.schedule.anchorAt(1);
  music.play(0);
  if (frame > 1) demo.player.seek(frame);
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
}

function ask() {
  setState('question');
  element('loading').hidden = true;
  element('question').hidden = false;
  // Read when the question is answered: a link followed meanwhile counts.
  const linked = () => frameFromLink(location.hash, demo.framesPerSecond);
  element('yes').focus();
  element('yes').addEventListener('click', () => start(true, linked()), { once: true });
  element('no').addEventListener('click', () => start(false, linked()), { once: true });
  element('cancel').addEventListener('click', () => {
    element('question').hidden = true;
    setState('cancelled');
  }, { once: true });
}

document.addEventListener('keydown', (event) => {
  if (event.key !== 'Escape') return;
  if (velkor.state === 'question') element('cancel').click();
  else end();
});
// The browser takes Escape in full screen to leave it: leaving the full screen that Yes asked for
// ends the demo too.
onFullscreenChange(() => {
  if (!fullscreenElement() && velkor.fullscreen) end();
  viewer?.update();
});
window.addEventListener('pagehide', () => end());
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') end();
});

// The demo's parts around the loaded CORE.
function assemble(core) {
  const framesPerSecond = core._VelkorFramesPerSecond();
  const frames = createFrames({ core, music, frame: frameCanvas, picture, status: velkor, presented: () => viewer?.update() });
  const schedule = createSchedule(framesPerSecond);
  const screen = { available: fullscreenAvailable, element: fullscreenElement, enter: enterFullscreen, exit: exitFullscreen };
  const player = createPlayer({
    status: velkor, music, frames, schedule, screen, canvas: frameCanvas,
    resume: () => requestAnimationFrame(tick), changed: () => viewer.update(),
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

async function main() {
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
  if (demo) ask();
}

main();
