// SPDX-License-Identifier: MIT
// The page: loads the drawing core (with or without WebAssembly SIMD, as the engine allows) and
// the music, showing how far it is, asks "Fullscreen?" (question.js), then plays the core's frames
// on their schedule (60 a second) while the music plays (session.js), until the music ends, Escape
// is pressed or the page is left. Beyond the program, the page is a viewer (viewer.js) that pauses,
// steps, seeks and links to any frame through the player (player.js), mutes, sets the volume and
// loops. Hidden, or as an embed scrolled out of view, it pauses and goes on where it was when it is
// seen again (holds.js). The address can make it an embed (?embed: the player alone, a poster with
// a play button instead of the question, driven by its parent page through remote.js: embed.js)
// and sets the other choices address.js reads. The page stores only the listener's mute and
// volume (sound_settings.js). window.velkor (and the body's data-state / data-frame) shows what it
// is doing.
// The page names its files (the canvas's data-core and data-core-nosimd, the body's data-music);
// the one-file page names them as data: URLs, so the same code loads them there without a network.
// Only this script imports: the other modules take what they need as arguments.
import { AddressError, readAddress } from './address.js';
import { hasSimd, hasWebAssembly, loadCore } from './core_loader.js';
import { createDownloads } from './download.js';
import { createEmbed } from './embed.js';
import { createFrames } from './frames.js';
import { enterFullscreen, exitFullscreen, fullscreenAvailable, fullscreenElement, onFullscreenChange } from './fullscreen.js';
import { createHolds, watchView, watchVisibility } from './holds.js';
import { Messages, showMessage } from './messages.js';
import { Music } from './music.js';
import { createPicture } from './picture.js';
import { createPlayer } from './player.js';
import { askQuestion } from './question.js';
import { attachRemote } from './remote.js';
import { createSchedule } from './schedule.js';
import { createSession } from './session.js';
import { rememberSound } from './sound_settings.js';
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

// The embed's parent page hears what the player does (remote.js); a page of its own tells no one.
const nobody = { send() {}, frameShown() {} };

function setState(state) {
  velkor.state = state;
  document.body.dataset.state = state;
}

// Shows TEXT as STATE instead of the page, and tells PARENT.
function fail(parent, text, state) {
  showMessage(element('message'), [element('loading'), element('question'), view], text);
  setState(state);
  parent.send('error', { message: text });
}

// What WORK resolves with; null after FAILED(error) when it fails (the details go to the console, under
// WHAT).
async function attempt(work, what, failed) {
  try {
    return await work;
  } catch (error) {
    console.error(`velkor: ${what}:`, error);
    failed(error);
    return null;
  }
}

// A sound the engine held back until a gesture joins in at the first one.
for (const gesture of ['pointerdown', 'keydown']) document.addEventListener(gesture, () => music.wake(), true);

// The demo's parts around the loaded CORE. HOLDS, TELL, FRAME_SHOWN as session.js takes them;
// SOUND_CHANGED as player.js does.
function assemble(core, { holds, tell, frameShown, soundChanged }) {
  // The viewer's controls lie over the picture.
  const picture = createPicture(view, frameCanvas, core, (box) => session.viewer?.fit(box));
  const framesPerSecond = core._VelkorFramesPerSecond();
  const frames = createFrames({ core, music, frame: frameCanvas, picture, status: velkor, presented: () => session.viewer?.update() });
  const schedule = createSchedule(framesPerSecond);
  const screen = { available: fullscreenAvailable, element: fullscreenElement, enter: enterFullscreen, exit: exitFullscreen };
  const player = createPlayer({
    status: velkor, music, frames, schedule, screen, canvas: frameCanvas,
    resume: () => session.resume(), changed: () => session.viewer?.update(), notify: tell, soundChanged,
  });
  const session = createSession({
    status: velkor, music, frames, schedule, player, picture, view, screen, holds, setState, tell, frameShown,
    attachViewer: () => attachViewer(player, framesPerSecond),
  });
  return { framesPerSecond, frames, player, picture, session };
}

// The page's own events, once SESSION can end.
function wire(session) {
  document.addEventListener('keydown', (event) => {
    // An embed is not ended by a key: Escape only leaves its full screen, as the browser does.
    if (event.key === 'Escape' && !velkor.embed) session.end();
  });
  // The browser takes Escape in full screen to leave it: leaving the full screen that Yes asked for
  // ends the demo too.
  onFullscreenChange(() => {
    if (!fullscreenElement() && velkor.fullscreen) session.end();
    session.viewer?.update();
  });
  window.addEventListener('pagehide', () => session.end());
}

// The address's choices, before anything loads; null after refusing one.
function choose() {
  try {
    return readAddress(location.search);
  } catch (error) {
    if (!(error instanceof AddressError)) throw error;
    fail(nobody, error.message, 'bad-address');
    return null;
  }
}

// The music decoded and the core loaded, then BUILD(core); null once FAILED(text, state) said why not.
async function load(build, failed) {
  downloads.show();
  if (!hasWebAssembly()) {
    failed(Messages.noWebAssembly, 'failed');
    return null;
  }
  velkor.simd = hasSimd();
  const files = { simd: view.dataset.core, plain: view.dataset.coreNosimd };
  const importCore = (simd) => (simd ? import('./velkor_core.mjs') : import('./velkor_core_nosimd.mjs'));
  const coreLoaded = loadCore(velkor.simd, files, importCore, downloads.download);
  coreLoaded.catch(() => {});  // reported below, once the music is there
  const bytes = await attempt(downloads.download(document.body.dataset.music), 'the music file cannot be had',
                              () => failed(Messages.noMusic, 'no-music'));
  if (!bytes) return null;
  const decoded = await attempt(music.decode(bytes).then(() => true), 'the music cannot be played', (error) =>
    failed(error.kind === 'no-web-audio' ? Messages.noWebAudio : Messages.undecodable, 'bad-music'));
  if (!decoded) return null;
  return attempt(coreLoaded.then(build), 'the core did not start', () => failed(Messages.coreFailed, 'failed'));
}

async function main() {
  const address = choose();
  if (!address) return;
  velkor.embed = address.embed;
  velkor.loop = address.loop;
  document.body.dataset.controls = address.controls ? 'on' : 'off';
  const soundChanged = rememberSound(() => window.localStorage, music, address.muted);
  const holds = createHolds();
  watchVisibility(document, holds);
  const embed = address.embed ? createEmbed({ status: velkor, button: element('poster-play'), holds }) : null;
  const parent = embed && window.parent !== window ? attachRemote(embed.control) : nobody;
  // Embedded, out of the parent's view is as hidden.
  if (parent !== nobody) watchView(IntersectionObserver, document.documentElement, holds);
  // What the player does, as the parent hears it, with the frame it was done at.
  const tell = (event) => parent.send(event, { frame: velkor.frame });

  const demo = await load((core) => assemble(core, { holds, tell, frameShown: parent.frameShown, soundChanged }),
                          (text, state) => fail(parent, text, state));
  if (!demo) return;
  wire(demo.session);
  element('loading').hidden = true;
  if (embed) {
    setState('poster');
    view.hidden = false;
    demo.picture.fit();
    const start = (frame) => demo.session.start(false, frame);
    embed.showPoster({ frames: demo.frames, player: demo.player, start, parent, tell }, address.frame || 1, address.autoplay);
    return;
  }
  setState('question');
  askQuestion({ box: element('question'), yes: element('yes'), no: element('no'), cancel: element('cancel') }, {
    // Read when the question is answered: a link followed meanwhile counts.
    answered: (fullscreen) => demo.session.start(fullscreen, frameFromLink(location.hash, demo.framesPerSecond) || address.frame),
    cancelled: () => setState('cancelled'),
  });
}

main();
