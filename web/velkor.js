// SPDX-License-Identifier: MIT
// The platform layer of the web build: loads the drawing core (with or without WebAssembly SIMD,
// as the engine allows) and the music, showing how far it is, asks "Fullscreen?", then draws
// frames on the core's absolute schedule (60 a second) into the canvas while the music plays,
// until the music ends, Escape is pressed or the page is left. The canvas is shown as large as the
// window allows. Beyond the program, the page is a viewer (viewer.js): it pauses, steps, seeks and
// links to any frame, with the music following. The page stores nothing. window.velkor (and the
// body's data-state / data-frame) shows what it is doing.
// The page names its files (the canvas's data-core and data-core-nosimd, the body's data-music);
// the one-file page names them as data: URLs, so the same code loads them there without a network.
import { hasSimd, hasWebAssembly } from './core_loader.js';
import { enterFullscreen, exitFullscreen, fullscreenAvailable, fullscreenElement, onFullscreenChange } from './fullscreen.js';
import { Music } from './music.js';
import { attachViewer, frameFromLink } from './viewer.js';

const loading = document.getElementById('loading');
const loadingText = document.getElementById('loading-text');
const loadingBar = document.getElementById('loading-bar');
const question = document.getElementById('question');
const message = document.getElementById('message');
const view = document.getElementById('view');
const context = view.getContext('2d', { alpha: false });
const music = new Music();

// state: loading, question, playing, ended, cancelled, no-music, bad-music or failed. paused: the
// viewer holds the picture (state stays playing). frame: the number of the frame on the canvas;
// length and position: the music clock (ms) that frame was drawn with; musicSeconds, musicPlaying
// and musicAudible: where the listener is now, whether the music plays, and whether it is heard
// (not where the engine has no sound); simd: whether the core uses WebAssembly SIMD.
const velkor = {
  state: 'loading', paused: false, frame: 0, length: 0, position: 0, fullscreen: false, simd: false,
  get musicSeconds() { return music.seconds; },
  get musicPlaying() { return music.playing; },
  get musicAudible() { return music.audible; },
};
window.velkor = velkor;

let core = null;
let image = null;
// The view's shape in its smallest whole numbers (4:3) and the frame rate, from the core once loaded.
let aspect = null;
let framesPerSecond = 0;
// The schedule: frame anchorFrame is due at anchorTime (performance.now(), ms).
let anchorFrame = 1;
let anchorTime = 0;
// Whether the frame on the canvas was drawn with its own music time, as the capture tool draws it.
let exact = false;
let viewer = null;

function setState(state) {
  velkor.state = state;
  document.body.dataset.state = state;
}

function showMessage(text, state) {
  loading.hidden = true;
  question.hidden = true;
  view.hidden = true;
  message.textContent = text;
  message.hidden = false;
  setState(state);
}

// Bytes received and expected of each download; a total of 0 is not known (yet).
const downloads = [];

function showProgress() {
  const received = downloads.reduce((sum, download) => sum + download.received, 0);
  const total = downloads.reduce((sum, download) => sum + download.total, 0);
  if (downloads.some((download) => download.total === 0) || total === 0) {
    loadingBar.removeAttribute('value');
    loadingText.textContent = 'Loading';
    return;
  }
  // A compressed transfer can deliver more bytes than its Content-Length announced.
  const fraction = Math.min(received / total, 1);
  loadingBar.max = 1;
  loadingBar.value = fraction;
  loadingText.textContent = `Loading ${Math.floor(fraction * 100)}%`;
}

// The bytes of a file, counted into the progress as they arrive; rejects when it cannot be had.
async function download(url) {
  const entry = { received: 0, total: 0 };
  downloads.push(entry);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  entry.total = Number(response.headers.get('Content-Length')) || 0;
  showProgress();
  const reader = response.body.getReader();
  const chunks = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    entry.received += value.length;
    showProgress();
  }
  const bytes = new Uint8Array(entry.received);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.length;
  }
  return bytes;
}

// The core this engine runs, compiled from the bytes of its wasm file.
async function loadCore(simd) {
  const wasmBinary = await download(simd ? view.dataset.core : view.dataset.coreNosimd);
  const { default: createVelkorCore } = await (simd ? import('./velkor_core.mjs') : import('./velkor_core_nosimd.mjs'));
  // The module gets its wasm from us. Its own locateFile would resolve the name against the
  // module's URL, which the one-file page's data: URL cannot do.
  return createVelkorCore({ wasmBinary, locateFile: (name) => name });
}

// The largest picture of the view's shape that the window holds, centred. Measured in device
// pixels so that it has exactly that shape and starts on a whole pixel: every pixel of the frame is
// then a square of the same size, kept sharp by the pixelated scaling.
function fitView() {
  if (!aspect) return;
  const ratio = window.devicePixelRatio || 1;
  const width = Math.round(window.innerWidth * ratio);
  const height = Math.round(window.innerHeight * ratio);
  const unit = Math.max(1, Math.min(Math.floor(width / aspect.width), Math.floor(height / aspect.height)));
  const box = {
    left: Math.floor((width - aspect.width * unit) / 2) / ratio,
    top: Math.floor((height - aspect.height * unit) / 2) / ratio,
    width: (aspect.width * unit) / ratio,
    height: (aspect.height * unit) / ratio,
  };
  for (const side of ['left', 'top', 'width', 'height']) view.style[side] = `${box[side]}px`;
  viewer?.fit(box);
}

// A move to a screen of another pixel density need not resize the window: refit then too.
function watchDensity() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    fitView();
    watchDensity();
  }, { once: true });
}

// The music clock in whole milliseconds, floored, as the player reports it; at the end the
// position is the length.
function readMusic() {
  const length = music.lengthMs;
  return [length, Math.min(Math.floor(music.seconds * 1000), length)];
}

// The user's decimal separator, as the browser formats numbers for them.
function decimalSeparator() {
  const part = new Intl.NumberFormat().formatToParts(0.5).find((p) => p.type === 'decimal');
  return part && part.value === ',' ? ',' : '.';
}

function present() {
  core._VelkorFrameRGBA();
  context.putImageData(image, 0, 0);
  velkor.frame = core._VelkorFrameCount();
  document.body.dataset.frame = String(velkor.frame);
  viewer?.update();
}

// Draws the core's next frame with the music clock given.
function renderNext(length, position) {
  velkor.length = length;
  velkor.position = position;
  core._VelkorSetMusic(length, position);
  core._VelkorRenderFrame();
}

const lastFrame = () => core._VelkorLastFrameForLength(music.lengthMs);
const frameSeconds = (frame) => core._VelkorFrameStartMs(frame) / 1000;

// Shows FRAME exactly as the capture tool draws it, its countdown from its own music time: the
// simulation is moved there (restarted from frame 1 when it lies behind) and the frame drawn.
function showFrame(frame) {
  core._VelkorSeek(frame);
  renderNext(music.lengthMs, core._VelkorCapturePositionMs(frame, music.lengthMs));
  present();
  exact = true;
}

// The frame on the canvas is due now: the schedule and the music go on from there.
function anchorAt(frame) {
  anchorFrame = frame;
  anchorTime = performance.now();
}

// Every overdue frame is drawn, one after another, and only the last is presented: late ticks
// never skip a frame of the animation.
function tick() {
  if (velkor.state !== 'playing' || velkor.paused) return;
  const now = performance.now();
  let drawn = 0;
  try {
    for (;;) {
      const next = core._VelkorFrameCount() + 1;
      if (anchorTime + ((next - anchorFrame) * 1000) / framesPerSecond > now) break;
      renderNext(...readMusic());
      ++drawn;
    }
    if (drawn > 0) {
      exact = false;
      present();
    }
  } catch (error) {
    console.error('velkor: a frame failed:', error);
    end('failed');
    return;
  }
  // The demo ends with its music, as the program's timer sees it: once the position is the length.
  const [length, position] = readMusic();
  if (position >= length) {
    end();
    return;
  }
  requestAnimationFrame(tick);
}

// What the viewer asks of the demo. Every jump shows its frame exactly; the music follows the
// picture: from the frame's own time while playing, held there while paused.
const player = {
  get frame() { return velkor.frame; },
  get paused() { return velkor.paused; },
  get lastFrame() { return lastFrame(); },
  get lengthMs() { return music.lengthMs; },
  frameSeconds,
  get canFullscreen() { return fullscreenAvailable(); },
  get fullscreen() { return fullscreenElement() !== null; },

  pause() {
    if (velkor.state !== 'playing' || velkor.paused) return;
    velkor.paused = true;
    music.pause();
    showFrame(velkor.frame);
    music.seek(frameSeconds(velkor.frame));
    viewer.update();
  },

  play() {
    if (velkor.state !== 'playing' || !velkor.paused) return;
    // A picture held at the last frame starts again from the first.
    if (velkor.frame >= lastFrame()) showFrame(1);
    velkor.paused = false;
    anchorAt(velkor.frame);
    music.play(frameSeconds(velkor.frame));
    viewer.update();
    requestAnimationFrame(tick);
  },

  // To FRAME, clamped to the music. Where it is the last frame, the picture holds there (playing
  // on would end the demo at once).
  seek(frame) {
    if (velkor.state !== 'playing') return;
    const target = Math.min(Math.max(Math.trunc(frame), 1), lastFrame());
    if (target >= lastFrame() && !velkor.paused) {
      velkor.paused = true;
      music.pause();
    }
    showFrame(target);
    if (velkor.paused) {
      music.seek(frameSeconds(target));
    } else {
      anchorAt(target);
      music.play(frameSeconds(target));
    }
    viewer.update();
  },

  // Resolves with the canvas's frame as a PNG, drawn exactly first if it was not.
  pngOfFrame() {
    if (!exact) showFrame(velkor.frame);
    const frame = velkor.frame;
    return new Promise((resolve, reject) => {
      view.toBlob((blob) => (blob ? resolve({ blob, frame }) : reject(new Error('no PNG of the canvas'))), 'image/png');
    });
  },

  async toggleFullscreen() {
    if (fullscreenElement()) {
      // Leaving by the viewer's own button is no end of the demo.
      velkor.fullscreen = false;
      exitFullscreen();
    } else {
      await enterFullscreen(document.documentElement);
    }
  },
};

function start(fullscreen, frame) {
  question.hidden = true;
  view.hidden = false;
  viewer = attachViewer(player, framesPerSecond);
  fitView();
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
  anchorAt(1);
  music.play(0);
  if (frame > 1) player.seek(frame);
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
  context.fillStyle = '#000';
  context.fillRect(0, 0, view.width, view.height);
}

function ask() {
  setState('question');
  loading.hidden = true;
  question.hidden = false;
  // Read when the question is answered: a link followed meanwhile counts.
  const linked = () => frameFromLink(location.hash, framesPerSecond);
  document.getElementById('yes').focus();
  document.getElementById('yes').addEventListener('click', () => start(true, linked()), { once: true });
  document.getElementById('no').addEventListener('click', () => start(false, linked()), { once: true });
  document.getElementById('cancel').addEventListener('click', () => {
    question.hidden = true;
    setState('cancelled');
  }, { once: true });
}

document.addEventListener('keydown', (event) => {
  if (event.key !== 'Escape') return;
  if (velkor.state === 'question') document.getElementById('cancel').click();
  else end();
});
// The browser takes Escape in full screen to leave it: leaving the full screen that Yes asked for
// ends the demo too.
onFullscreenChange(() => {
  if (!fullscreenElement() && velkor.fullscreen) end();
  viewer?.update();
});
// Window resizes, phone rotations, zoom and full screen all arrive as resizes.
window.addEventListener('resize', fitView);
watchDensity();
window.addEventListener('pagehide', () => end());
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') end();
});

// What the user is told when the demo cannot start; the details go to the console.
const Messages = {
  noWebAssembly: 'This browser cannot run the demo: it has no WebAssembly.',
  coreFailed: 'This browser cannot run the demo: its WebAssembly core did not start.',
  noMusic: "I can't find my music :(",
  noWebAudio: "This browser cannot play the demo's music: it has no Web Audio.",
  undecodable: "The demo's music cannot be played: this browser could not decode it.",
};

async function main() {
  showProgress();
  if (!hasWebAssembly()) {
    showMessage(Messages.noWebAssembly, 'failed');
    return;
  }
  velkor.simd = hasSimd();
  const coreLoaded = loadCore(velkor.simd);
  coreLoaded.catch(() => {});  // reported below, once the music is there
  let bytes;
  try {
    bytes = await download(document.body.dataset.music);
  } catch (error) {
    console.error('velkor: the music file cannot be had:', error);
    showMessage(Messages.noMusic, 'no-music');
    return;
  }
  try {
    await music.decode(bytes);
  } catch (error) {
    console.error('velkor: the music cannot be played:', error);
    showMessage(error.kind === 'no-web-audio' ? Messages.noWebAudio : Messages.undecodable, 'bad-music');
    return;
  }
  try {
    core = await coreLoaded;
  } catch (error) {
    console.error('velkor: the core did not start:', error);
    showMessage(Messages.coreFailed, 'failed');
    return;
  }
  core._VelkorSetDecimalSeparator(decimalSeparator().charCodeAt(0));
  view.width = core._VelkorViewWidth();
  view.height = core._VelkorViewHeight();
  const common = (a, b) => (b === 0 ? a : common(b, a % b));
  const divisor = common(view.width, view.height);
  aspect = { width: view.width / divisor, height: view.height / divisor };
  framesPerSecond = core._VelkorFramesPerSecond();
  image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._VelkorFrameRGBA(), view.width * view.height * 4),
                        view.width, view.height);
  ask();
}

main();
