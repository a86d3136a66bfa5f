// Drives the web page in Debian's headless chromium the way a person does (clicks, Escape) and
// compares what the canvas shows with what the native capture tool renders for the same frame.
// Usage: node page_test.mjs BASE_URL CAPTURE_BINARY E2E_TOOL
// BASE_URL serves three copies of the page: play/ (a few seconds of music), short/ (a second and a
// half) and silent/ (no music file).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [baseUrl, capture, tool] = process.argv.slice(2);
if (!baseUrl || !capture || !tool) {
  console.error('usage: node page_test.mjs BASE_URL CAPTURE_BINARY E2E_TOOL');
  process.exit(2);
}

const failures = [];
function check(condition, text) {
  if (!condition) failures.push(text);
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${text}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Reads the frame number, its music clock and the canvas in one task of the page, so no frame can
// be drawn in between; the pixels' R, G, B bytes come back as base64, as the capture hashes them.
function readCanvas() {
  const { frame, length, position, state } = window.velkor;
  const pixels = document.getElementById('view').getContext('2d').getImageData(0, 0, 800, 600).data;
  const rgb = new Uint8Array((pixels.length / 4) * 3);
  for (let i = 0, j = 0; i < pixels.length; i += 4, j += 3) rgb.set(pixels.subarray(i, i + 3), j);
  let text = '';
  for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
  return { frame, length, position, state, rgb: btoa(text), black: rgb.every((byte) => byte === 0) };
}

const work = mkdtempSync(join(tmpdir(), 'velkor-page-'));
const run = (program, args) =>
  execFileSync(program, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, LC_ALL: 'C' } })
    .trim();

// The project's own frame hash of the canvas's bytes.
function canvasHash(seen) {
  const file = join(work, 'canvas.rgb');
  writeFileSync(file, Buffer.from(seen.rgb, 'base64'));
  return run(tool, ['hash', file]);
}

// The native frame with the same remaining music time as the page's: the capture's position is
// floor((N - 1) * 1000 / 60), so a length of that plus the page's remaining time draws the same clock.
function nativeHash(frame, length, position) {
  const captureLength = length > 0 ? length - position + Math.floor(((frame - 1) * 1000) / 60) : 0;
  return run(capture, ['--from', `${frame}`, '--to', `${frame}`, '--length-ms', `${captureLength}`, '--hash']).split(' ')[1];
}

async function compareWithNative(page, label) {
  const seen = await page.evaluate(readCanvas);
  const hash = canvasHash(seen);
  const expected = nativeHash(seen.frame, seen.length, seen.position);
  check(hash === expected,
        `${label}: frame ${seen.frame} (music ${seen.position}/${seen.length} ms) equals the native frame ` +
        `(${hash} vs ${expected})`);
  return seen;
}

// The frame number, the music's time and the page's clock, read in an animation frame: the page's
// own callback of that display refresh has already drawn every frame then due.
const sample = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve({
  frame: window.velkor.frame, time: document.getElementById('music').currentTime, now: performance.now(),
}))));

async function openPage(browser, folder) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  page.on('pageerror', (error) => failures.push(`page error in ${folder}: ${error}`));
  await page.goto(`${baseUrl}/${folder}/index.html`);
  return page;
}

const waitForState = (page, state, timeout = 10000) =>
  page.waitForFunction((wanted) => window.velkor && window.velkor.state === wanted, state, { timeout });

const profile = mkdtempSync(join(tmpdir(), 'velkor-chromium-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  locale: 'en-US',  // a decimal point in the countdown, as the capture draws it in the C locale
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--autoplay-policy=no-user-gesture-required'],
});
try {
  // Windowed: the question, No, frames equal to the native ones, the 60 Hz schedule, Escape.
  {
    const page = await openPage(browser, 'play');
    await waitForState(page, 'question');
    check(await page.isVisible('text=Fullscreen?'), 'the page asks "Fullscreen?"');
    check(!(await page.isVisible('#view')), 'no canvas before the answer');
    await page.click('#no');
    await page.waitForFunction(() => window.velkor.frame >= 60);
    const box = await page.locator('#view').boundingBox();
    check(box.width === 800 && box.height === 600, `the canvas plays in the page at 800 x 600 (${box.width} x ${box.height})`);
    await compareWithNative(page, 'windowed');

    // The clock against the music: 60 frames for each second the audio element has played. The
    // test's own animation-frame loop records how many frames each display refresh brought.
    await page.evaluate(() => {
      window.steps = [];
      let last = window.velkor.frame;
      const watch = () => {
        window.steps.push(window.velkor.frame - last);
        last = window.velkor.frame;
        if (window.velkor.state === 'playing') requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    const first = await sample(page);
    await sleep(3000);
    const second = await sample(page);
    const frames = second.frame - first.frame;
    const expected = (second.time - first.time) * 60;
    check(second.time > first.time + 2.5, `the music plays (${first.time.toFixed(3)} s to ${second.time.toFixed(3)} s)`);
    check(Math.abs(frames - expected) <= 2,
          `${frames} frames in ${(second.time - first.time).toFixed(3)} s of music (${expected.toFixed(1)} expected)`);
    const steps = await page.evaluate(() => window.steps);
    const histogram = {};
    for (const step of steps) histogram[step] = (histogram[step] || 0) + 1;
    console.log(`info frames presented per display refresh over ${steps.length} refreshes: ${JSON.stringify(histogram)}`);
    await compareWithNative(page, 'later');

    // A main thread busy for half a second: the overdue frames are all drawn as soon as it is free,
    // so the count is back on the schedule and the frame still equals the native one.
    const before = await sample(page);
    await page.evaluate(() => {
      const until = performance.now() + 500;
      while (performance.now() < until);
    });
    await sleep(200);
    const caughtUp = await sample(page);
    const scheduled = ((caughtUp.now - before.now) * 60) / 1000;
    check(Math.abs(caughtUp.frame - before.frame - scheduled) <= 2,
          `after a 500 ms stall, ${caughtUp.frame - before.frame} frames in ${(caughtUp.now - before.now).toFixed(0)} ms ` +
          `(${scheduled.toFixed(1)} scheduled)`);
    await compareWithNative(page, 'after the stall');

    await page.keyboard.press('Escape');
    await waitForState(page, 'ended', 2000);
    const ended = await page.evaluate(readCanvas);
    await sleep(300);
    const after = await page.evaluate(() => ({ frame: window.velkor.frame, paused: document.getElementById('music').paused }));
    check(ended.black && after.frame === ended.frame && after.paused,
          `Escape ends the demo: black canvas, no more frames (${ended.frame} then ${after.frame}), music paused`);
    await page.close();
  }

  // The end of the music ends the demo.
  {
    const page = await openPage(browser, 'short');
    await waitForState(page, 'question');
    await page.click('#no');
    await waitForState(page, 'ended', 6000);
    const state = await page.evaluate(() => ({ ended: document.getElementById('music').ended, frame: window.velkor.frame }));
    check(state.ended && state.frame >= 80, `the end of the music ends the demo (after frame ${state.frame})`);
    await page.close();
  }

  // Yes: the browser's full screen, the picture scaled with square, sharp pixels; Escape ends it.
  {
    const page = await openPage(browser, 'play');
    await waitForState(page, 'question');
    await page.click('#yes');
    await page.waitForFunction(() => window.velkor.frame >= 10);
    const shown = await page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('view'));
      return { element: document.fullscreenElement?.id, rendering: style.imageRendering, fit: style.objectFit };
    });
    check(shown.element === 'view' && shown.rendering === 'pixelated' && shown.fit === 'contain',
          `Yes shows the canvas in full screen, pixelated and letterboxed (${JSON.stringify(shown)})`);
    await page.keyboard.press('Escape');
    await waitForState(page, 'ended', 2000);
    check(await page.evaluate(() => document.fullscreenElement === null), 'Escape leaves full screen');
    await page.close();
  }

  // Cancel: nothing more is shown and nothing plays.
  {
    const page = await openPage(browser, 'play');
    await waitForState(page, 'question');
    await page.click('#cancel');
    await sleep(300);
    const state = await page.evaluate(() => ({
      state: window.velkor.state, frame: window.velkor.frame, paused: document.getElementById('music').paused,
      question: document.getElementById('question').hidden, canvas: document.getElementById('view').hidden,
    }));
    check(state.state === 'cancelled' && state.frame === 0 && state.paused && state.question && state.canvas,
          `Cancel shows nothing more (${JSON.stringify(state)})`);
    await page.close();
  }

  // No music file: only the message, no question.
  {
    const page = await openPage(browser, 'silent');
    await waitForState(page, 'no-music');
    check(await page.isVisible("text=I can't find my music :("), 'a missing MP3 shows "I can\'t find my music :("');
    check(!(await page.isVisible('#question')) && !(await page.isVisible('#view')), 'and neither the question nor the canvas');
    await page.close();
  }
} catch (error) {
  failures.push(`${error}`);
  console.log(`FAIL ${error}`);
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(work, { recursive: true, force: true });
}

if (failures.length > 0) {
  console.error(`page: ${failures.length} failure(s)`);
  process.exit(1);
}
console.log('page: all cases passed');
