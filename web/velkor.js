// The platform layer of the web build: loads the drawing core (velkor_core.wasm) and the music,
// asks "Fullscreen?", then draws frames on an absolute 60 Hz schedule into the canvas while the
// audio element plays, until the music ends, Escape is pressed or the page is left. The page
// stores nothing. window.velkor (and the body's data-state / data-frame) shows what it is doing.
import createVelkorCore from './velkor_core.mjs';

const ViewWidth = 800;
const ViewHeight = 600;
const FramesPerSecond = 60;
const MusicFile = 'tune1_g.mp3';

const question = document.getElementById('question');
const message = document.getElementById('message');
const view = document.getElementById('view');
const music = document.getElementById('music');
const context = view.getContext('2d', { alpha: false });

// state: loading, question, playing, ended, cancelled, no-music or failed. frame: the number of the
// frame on the canvas; length and position: the music clock (ms) that frame was drawn with.
const velkor = { state: 'loading', frame: 0, length: 0, position: 0, fullscreen: false };
window.velkor = velkor;

let core = null;
let image = null;
let clockStart = 0;
let framesDue = 0;

function setState(state) {
  velkor.state = state;
  document.body.dataset.state = state;
}

function showMessage(text, state) {
  question.hidden = true;
  view.hidden = true;
  message.textContent = text;
  message.hidden = false;
  setState(state);
}

// Resolves once the length of the music is known; rejects when the file cannot be loaded.
function loadMusic() {
  return new Promise((resolve, reject) => {
    music.addEventListener('loadedmetadata', resolve, { once: true });
    music.addEventListener('error', reject, { once: true });
    music.src = MusicFile;
  });
}

// The music clock in whole milliseconds, as the player reports it; at the end the position is the length.
function readMusic() {
  const length = Number.isFinite(music.duration) ? Math.floor(music.duration * 1000) : 0;
  const position = music.ended ? length : Math.min(Math.floor(music.currentTime * 1000), length);
  return [length, position];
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

// Frame k (from 0) is due at clockStart + k / 60 s. Every overdue frame is drawn, one after
// another, and only the last is presented: late ticks never skip a frame of the animation.
function tick() {
  if (velkor.state !== 'playing') return;
  const now = performance.now();
  let drawn = 0;
  try {
    while (clockStart + (framesDue * 1000) / FramesPerSecond <= now) {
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
  requestAnimationFrame(tick);
}

function start(fullscreen) {
  question.hidden = true;
  view.hidden = false;
  velkor.fullscreen = fullscreen;
  // Both requests ride on the click's user activation. A refused full screen plays in the page.
  if (fullscreen) view.requestFullscreen({ navigationUI: 'hide' }).catch(() => { velkor.fullscreen = false; });
  setState('playing');
  clockStart = performance.now();
  framesDue = 0;
  music.play().catch((error) => console.error('velkor: the music does not play:', error));
  requestAnimationFrame(tick);
}

function end(state = 'ended') {
  if (velkor.state !== 'playing') return;
  setState(state);
  music.pause();
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  context.fillStyle = '#000';
  context.fillRect(0, 0, ViewWidth, ViewHeight);
}

function ask() {
  setState('question');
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
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement && velkor.fullscreen) end();
});
music.addEventListener('ended', () => end());
window.addEventListener('pagehide', () => end());
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') end();
});

async function main() {
  const coreLoaded = createVelkorCore();
  coreLoaded.catch(() => {});  // reported below, once the music is there
  try {
    await loadMusic();
  } catch {
    showMessage("I can't find my music :(", 'no-music');
    return;
  }
  try {
    core = await coreLoaded;
  } catch (error) {
    showMessage(`The demo cannot run in this browser (${error}).`, 'failed');
    return;
  }
  core._VelkorSetDecimalSeparator(decimalSeparator().charCodeAt(0));
  image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._VelkorFrameRGBA(), ViewWidth * ViewHeight * 4),
                        ViewWidth, ViewHeight);
  ask();
}

main();
