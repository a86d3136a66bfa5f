// The platform layer of the web build: loads the drawing core (with or without WebAssembly SIMD,
// as the engine allows) and the music, showing how far it is, asks "Fullscreen?", then draws
// frames on the core's absolute schedule (60 a second) into the canvas while the music plays,
// until the music ends, Escape is pressed or the page is left. The canvas is shown as large as the
// window allows. The page stores nothing. window.velkor (and the body's data-state / data-frame)
// shows what it is doing.
// The page names its files (the canvas's data-core and data-core-nosimd, the body's data-music);
// the one-file page names them as data: URLs, so the same code loads them there without a network.
import { hasSimd, hasWebAssembly } from './core_loader.js';
import { enterFullscreen, exitFullscreen, fullscreenElement, onFullscreenChange } from './fullscreen.js';
import { Music } from './music.js';

const loading = document.getElementById('loading');
const loadingText = document.getElementById('loading-text');
const loadingBar = document.getElementById('loading-bar');
const question = document.getElementById('question');
const message = document.getElementById('message');
const view = document.getElementById('view');
const context = view.getContext('2d', { alpha: false });
const music = new Music();

// state: loading, question, playing, ended, cancelled, no-music, bad-music or failed. frame: the
// number of the frame on the canvas; length and position: the music clock (ms) that frame was drawn
// with; musicSeconds, musicPlaying and musicAudible: where the listener is now, whether the music
// plays, and whether it is heard (not where the engine has no sound); simd: whether the core uses
// WebAssembly SIMD.
const velkor = {
  state: 'loading', frame: 0, length: 0, position: 0, fullscreen: false, simd: false,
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
let clockStart = 0;
let framesDue = 0;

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
  view.style.width = `${(aspect.width * unit) / ratio}px`;
  view.style.height = `${(aspect.height * unit) / ratio}px`;
  view.style.left = `${Math.floor((width - aspect.width * unit) / 2) / ratio}px`;
  view.style.top = `${Math.floor((height - aspect.height * unit) / 2) / ratio}px`;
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
}

// Frame k (from 0) is due at clockStart + k / framesPerSecond s. Every overdue frame is drawn, one after
// another, and only the last is presented: late ticks never skip a frame of the animation.
function tick() {
  if (velkor.state !== 'playing') return;
  const now = performance.now();
  let drawn = 0;
  try {
    while (clockStart + (framesDue * 1000) / framesPerSecond <= now) {
      [velkor.length, velkor.position] = readMusic();
      core._VelkorSetMusic(velkor.length, velkor.position);
      core._VelkorRenderFrame();
      ++framesDue;
      ++drawn;
    }
    if (drawn > 0) present();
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

function start(fullscreen) {
  question.hidden = true;
  fitView();
  view.hidden = false;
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
  clockStart = performance.now();
  framesDue = 0;
  music.play(0);
  requestAnimationFrame(tick);
}

function end(state = 'ended') {
  if (velkor.state !== 'playing') return;
  setState(state);
  music.pause();
  exitFullscreen();
  context.fillStyle = '#000';
  context.fillRect(0, 0, view.width, view.height);
}

function ask() {
  setState('question');
  loading.hidden = true;
  question.hidden = false;
  document.getElementById('yes').focus();
  document.getElementById('yes').addEventListener('click', () => start(true), { once: true });
  document.getElementById('no').addEventListener('click', () => start(false), { once: true });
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
// The browser takes Escape in full screen to leave it: leaving full screen ends the demo too.
onFullscreenChange(() => {
  if (!fullscreenElement() && velkor.fullscreen) end();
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
