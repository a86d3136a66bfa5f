// SPDX-License-Identifier: MIT
// The page in the three engine families, Chromium, Firefox and WebKit, load after load as a new
// user opens it: served over HTTP and as the one file from the disk, each reaches the question,
// answers No, and plays frames equal to the native ones at 60 a second while the music's clock
// advances with them (heard in Chromium and WebKit, silent in Firefox, which has no sound device
// here); Escape ends it. WebKit without WebAssembly SIMD loads the core built without it and draws
// the same frames. In Firefox and WebKit the viewer's link, pause and steps show exact frames
// (page_test.mjs covers the viewer in Chromium).
// Usage: node engines_test.mjs SERVED_URL ONE_FILE CAPTURE_BINARY E2E_TOOL SITE_DIR LOADS
// SERVED_URL is the served page; ONE_FILE the one-file page; SITE_DIR the built site, whose core
// (loaded in node) gives the frame rate and the capture's music clock; LOADS how many times each
// engine opens each page.
import { pathToFileURL } from 'node:url';

import { loadCore } from '../node_core.mjs';
import { NativeFrames, Report, sample, sleep, waitFor, waitForState } from './checks.mjs';
import { inEngine, openChromium, openFirefox, openWebKit } from './engines.mjs';

const [servedUrl, oneFile, capture, tool, site, loadsText] = process.argv.slice(2);
if (!loadsText) {
  console.error('usage: node engines_test.mjs SERVED_URL ONE_FILE CAPTURE_BINARY E2E_TOOL SITE_DIR LOADS');
  process.exit(2);
}
const loads = Number(loadsText);
const core = await loadCore(site);
const framesPerSecond = core._VelkorFramesPerSecond();
const report = new Report();
const native = new NativeFrames(capture, tool, core);

const urls = { served: servedUrl, 'one file': pathToFileURL(oneFile).href };

// One load of a page: the question, No, exact frames on the 60 Hz schedule of the music, Escape.
async function playOnce(page, which, load, { simd = true, audible = true } = {}) {
  const label = `${which}, load ${load}`;
  await page.goto(urls[which]);
  await waitForState(page, 'question', 30000);
  await page.click('#no');
  await waitFor(page, 'the first second of frames', () => window.velkor.frame >= 60);
  await native.compare(page, report, `${page.name}, ${label}`);
  const before = await sample(page);
  await sleep(2000);
  const after = await sample(page);
  // Frames come on the page's clock; the music's clock keeps up with it (the engine's output latency
  // may settle meanwhile, by some tens of milliseconds).
  const [frames, scheduled] = [after.frame - before.frame, after.dueBy - before.dueBy];
  const [music, seconds] = [after.music - before.music, after.now - before.now];
  report.check(Math.abs(frames - scheduled * framesPerSecond) <= 2 && Math.abs(music - seconds) <= 0.1 && after.audible === audible,
               `${page.name}, ${label}: ${frames} frames in ${scheduled.toFixed(3)} s (${(scheduled * framesPerSecond).toFixed(1)} ` +
               `due), the music ${music.toFixed(3)} s on in ${seconds.toFixed(3)} s${after.audible ? ', heard' : ', silent'}`);
  await native.compare(page, report, `${page.name}, ${label}, later`);
  const core = await page.evaluate(() => window.velkor.simd);
  report.check(core === simd, `${page.name}, ${label}: the ${simd ? 'SIMD' : 'scalar'} core draws (simd: ${core})`);
  await page.press('Escape');
  await waitForState(page, 'ended', 5000);
}

// The viewer, once per engine on the served page: a link to frame 5000, No, pause, a frame forwards
// and back, play again. Every frame after a jump is exact, and the paused picture and music hold.
async function viewOnce(page) {
  const label = `${page.name}, viewer`;
  // From another document: a link that differs from the page open only by its fragment would not load it anew.
  await page.goto('about:blank');
  await page.goto(`${servedUrl}#frame=5000`);
  await waitForState(page, 'question', 30000);
  await page.click('#no');
  await waitFor(page, 'frame 5000', () => window.velkor.frame >= 5000);
  await page.press('Space');
  await waitFor(page, 'the pause', () => window.velkor.paused);
  const held = await native.exact(page, report, `${label}, paused`, await page.evaluate(() => window.velkor.frame));
  const music = await page.evaluate(() => window.velkor.musicSeconds);
  await sleep(500);
  const still = await page.evaluate(() => ({ frame: window.velkor.frame, music: window.velkor.musicSeconds }));
  report.check(held.frame >= 5000 && held.frame < 5000 + 180 && still.frame === held.frame && still.music === music,
               `${label}: #frame=5000 started there; paused at frame ${held.frame}, picture and music (${music.toFixed(3)} s) hold`);
  await page.press('.');
  await native.exact(page, report, `${label}, "." while paused`, held.frame + 1);
  await page.press(',');
  await native.exact(page, report, `${label}, "," while paused`, held.frame);
  await page.press('Space');
  await waitFor(page, 'frames after Space', (frame) => window.velkor.frame > frame + 30, held.frame);
  report.check(await page.evaluate(() => !window.velkor.paused && window.velkor.musicPlaying), `${label}: Space plays again`);
  await page.press('Escape');
  await waitForState(page, 'ended', 5000);
}

// Each engine opens each page LOADS times; a failure is reported and the next load goes on.
// VELKOR_ENGINES (Chromium,Firefox,WebKit) limits the run to some of them.
function engine(open, options = {}) {
  return inEngine(open, report, async (page) => {
    for (const which of options.pages ?? Object.keys(urls)) {
      for (let load = 1; load <= loads; ++load) {
        try {
          await playOnce(page, which, load, options);
        } catch (error) {
          report.fail(`${page.name}, ${which}, load ${load}: ${error}`);
        }
      }
    }
    if (options.viewer) {
      try {
        await viewOnce(page);
      } catch (error) {
        report.fail(`${page.name}, viewer: ${error}`);
      }
    }
  });
}

try {
  await engine(openChromium);
  // Without a sound server Firefox's Web Audio does not run, and the music plays silent on the
  // page's clock. (With a PulseAudio null sink, Firefox ESR 153 here starts about one AudioContext in
  // three and at times hangs the page, blocked, when one starts.)
  await engine(openFirefox, { viewer: true, audible: false });
  await engine(openWebKit, { viewer: true });
  await engine(Object.assign(() => openWebKit({ JSC_useWasmSIMD: '0' }), { engine: 'WebKit' }), { simd: false });
} finally {
  native.dispose();
}
process.exit(report.finish('engines'));
