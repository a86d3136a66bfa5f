// SPDX-License-Identifier: MIT
// Drives the web page in Debian's headless chromium the way a person does (clicks, taps, Escape,
// resizes) and compares what the canvas shows with what the native capture tool renders for the
// same frame: in a window, in a large window, on a phone-sized touch screen, in full screen, sharp
// at device pixel ratios from 1 to 3, and the one-file page opened from the disk with no network.
// Usage: node page_test.mjs BASE_URL CAPTURE_BINARY E2E_TOOL ONE_FILE NATIVE_HASHES SITE_DIR
// BASE_URL serves five copies of the page: full/ (the whole tune), play/ (twenty seconds of music),
// short/ (a second and a half), silent/ (no music file) and garbled/ (a music file that is no MP3). ONE_FILE is the one-file page, alone in its folder;
// NATIVE_HASHES the stored "N hash" lines for frames 1 to 3000 with a 150 s countdown; SITE_DIR the
// built site, whose core (loaded in node) gives the frame rate and the capture's music clock.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

import { loadCore } from '../node_core.mjs';
import { NativeFrames, Report, readCanvas, sample, sleep, waitForState } from './checks.mjs';
import { decodePng, judgePicture } from './picture_check.mjs';
import { ChromiumArgs, ChromiumBinary } from './engines.mjs';

const [baseUrl, capture, tool, oneFile, nativeHashesFile, site] = process.argv.slice(2);
if (!baseUrl || !capture || !tool || !oneFile || !nativeHashesFile || !site) {
  console.error('usage: node page_test.mjs BASE_URL CAPTURE_BINARY E2E_TOOL ONE_FILE NATIVE_HASHES SITE_DIR');
  process.exit(2);
}
const core = await loadCore(site);
const framesPerSecond = core._VelkorFramesPerSecond();
const view = { width: core._VelkorViewWidth(), height: core._VelkorViewHeight() };
// The view's shape in its smallest whole numbers (4:3).
const common = (a, b) => (b === 0 ? a : common(b, a % b));
const aspect = { width: view.width / common(view.width, view.height), height: view.height / common(view.width, view.height) };

const report = new Report();
const check = (condition, text) => report.check(condition, text);
const native = new NativeFrames(capture, tool, core);
const compareWithNative = (page, label) => native.compare(page, report, label);
const scratch = mkdtempSync(join(tmpdir(), 'velkor-page-test-'));
const run = (program, args) => execFileSync(program, args, { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, LC_ALL: 'C' } });
const frameSeconds = (frame) => core._VelkorFrameStartMs(frame) / 1000;
// The whole tune's length as the page decodes it (the full/ copy plays assets/tune1_g.mp3).
let musicLength = 0;
let lastFrame = 0;

// The canvas shows exactly FRAME; the music's length and last frame are learnt from it.
async function exactFrame(page, label, frame) {
  const seen = await native.exact(page, report, label, frame);
  musicLength = seen.length;
  lastFrame = core._VelkorLastFrameForLength(musicLength);
}

const controlsShown = (page) => page.evaluate(() => document.getElementById('controls').dataset.shown === 'true');


const Desktop = { viewport: { width: 1024, height: 768 } };
// What the sharpness is judged on, and how far (of 255) the browser's bilinear filtering may stray
// from exact weights: Chromium's come in coarse steps (up to 28 seen at an edge of full contrast),
// where nearest pixels at these scales miss by 200 or more and bilinear without the whole-number
// step by about 90.
const SharpFrame = 700;
const SharpTolerance = 32;
const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Each page in a browser context of its own, shaped like the device.
async function openPage(url, device = Desktop, options = {}) {
  const context = await browser.newContext({
    ...device, ...options,
    locale: 'en-US',  // a decimal point in the countdown, as the capture draws it in the C locale
  });
  const page = await context.newPage();
  page.on('pageerror', (error) => report.fail(`page error in ${url}: ${error}`));
  return page;
}
const closePage = (page) => page.context().close();
const served = (folder) => `${baseUrl}/${folder}/index.html`;

// A served copy of the page in a new browser context, once it has reached STATE.
async function openServed(folder, state, device = Desktop) {
  const page = await openPage(served(folder), device);
  await page.goto(served(folder));
  await waitForState(page, state);
  return page;
}

// Gives the page a moment to follow a resize; whether it did is for checkPicture to say.
const followed = (page, done, argument = null) => page.waitForFunction(done, argument, { timeout: 3000 }).catch(() => {});


// Where the picture lies in the window, in device pixels (as the page gives it), the window's size
// in CSS and device pixels, and whether the page can scroll.
const readLayout = (page) => page.evaluate(() => {
  const view = document.getElementById('view');
  const [x, y, width, height] = (view.dataset.picture ?? '0 0 0 0').split(' ').map(Number);
  const root = document.scrollingElement;
  const shown = view.getBoundingClientRect();
  return {
    x, y, width, height, windowWidth: window.innerWidth, windowHeight: window.innerHeight, ratio: window.devicePixelRatio,
    canvas: [view.width, view.height], covers: shown.width === window.innerWidth && shown.height === window.innerHeight,
    scrolls: root.scrollWidth > window.innerWidth || root.scrollHeight > window.innerHeight,
  };
});

// The picture's width in device pixels, once the page has fitted it to WIDTH.
const pictureWidth = (width) => Number(document.getElementById('view').dataset.picture?.split(' ')[2]) === width;

// The largest picture of the view's shape (4:3) the window holds, centred, on a canvas that covers
// the window one pixel to a device pixel, and a page that does not scroll. Judged in device pixels,
// to within one.
async function checkPicture(page, label) {
  const seen = await readLayout(page);
  const { x, y, width, height } = seen;
  const [windowWidth, windowHeight] = seen.canvas;
  const near = (a, b) => Math.abs(a - b) <= 1;
  const whole = near(windowWidth, seen.windowWidth * seen.ratio) && near(windowHeight, seen.windowHeight * seen.ratio);
  const square = near(width * aspect.height, height * aspect.width) || near((width * aspect.height) / aspect.width, height);
  const inside = x >= 0 && y >= 0 && x + width <= windowWidth && y + height <= windowHeight;
  const largest = windowWidth - width < aspect.width + 1 || windowHeight - height < aspect.height + 1;
  const centred = near(x, windowWidth - x - width) && near(y, windowHeight - y - height);
  check(whole && seen.covers && square && inside && largest && centred && !seen.scrolls,
        `${label}: the picture is the largest 4:3 that fits, centred, and the page does not scroll ` +
        `(${JSON.stringify(seen)})`);
  return seen;
}

// The window at device pixels while paused (the controls hidden): the frame on the canvas as the
// sharp rule scales it into the picture's box, and black around it. Off by at most TOLERANCE in any
// channel where the scale is not whole (the browser's bilinear weights are not exact), and exact
// where it is.
async function checkSharp(page, label, tolerance) {
  await page.evaluate(() => new Promise((resolve) => {
    document.getElementById('controls').style.visibility = 'hidden';
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
  const seen = await readLayout(page);
  const frame = await page.evaluate(readCanvas);
  const screen = decodePng(await page.screenshot());
  await page.evaluate(() => { document.getElementById('controls').style.visibility = ''; });
  const box = { left: seen.x, top: seen.y, width: seen.width, height: seen.height };
  const verdict = judgePicture(screen, { ...view, rgb: Buffer.from(frame.rgb, 'base64') }, box);
  check(verdict.barsLit === 0 && (verdict.whole ? verdict.differing === 0 : verdict.worst <= tolerance),
        `${label}: the ${box.width} x ${box.height} picture on the ${screen.width} x ${screen.height} screen is the ` +
        `frame scaled ${verdict.whole ? `exactly ${verdict.prescale} times` : `up ${verdict.prescale} times, then smoothly down`} ` +
        `(${verdict.differing} pixels differ, by at most ${verdict.worst.toFixed(1)}), the bars black (${verdict.barsLit} lit)`);
}

// What the loading display showed, recorded by the page itself from its first script on.
function recordLoading() {
  window.loadingSeen = [];
  const watch = () => {
    const loading = document.getElementById('loading');
    const bar = document.getElementById('loading-bar');
    if (loading && bar) {
      const seen = { shown: !loading.hidden, text: document.getElementById('loading-text').textContent,
                     value: bar.hasAttribute('value') ? bar.value : null, state: window.velkor?.state };
      const last = window.loadingSeen[window.loadingSeen.length - 1];
      if (!last || JSON.stringify(last) !== JSON.stringify(seen)) window.loadingSeen.push(seen);
      if (!seen.shown) return;
    }
    requestAnimationFrame(watch);
  };
  watch();
}

const browser = await chromium.launch({ executablePath: ChromiumBinary, headless: true, args: ChromiumArgs });
try {
  // Windowed, on a slow network: the loading display counts up and goes, then the question, No,
  // frames equal to the native ones over the whole window, the 60 Hz schedule, a resize to a large
  // window, Escape.
  {
    const page = await openPage(served('play'));
    await page.addInitScript(recordLoading);
    const network = await page.context().newCDPSession(page);
    await network.send('Network.enable');
    await network.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 20, downloadThroughput: 200000, uploadThroughput: 200000 });
    await page.goto(served('play'));
    await waitForState(page, 'question', 20000);
    const loading = await page.evaluate(() => window.loadingSeen);
    const counting = loading.filter((seen) => seen.shown && seen.state === 'loading' && seen.value > 0 && seen.value < 1);
    const agrees = counting.every((seen) => seen.text === `Loading ${Math.floor(seen.value * 100)}%`);
    const rising = counting.every((seen, i) => i === 0 || seen.value >= counting[i - 1].value);
    const last = loading[loading.length - 1];
    check(counting.length >= 3 && agrees && rising && last && !last.shown,
          `while the core and the music load, the page shows how far it is, then the loading display goes ` +
          `(${counting.length} steps, ${counting[0]?.text} to ${counting[counting.length - 1]?.text}` +
          `${agrees ? '' : ', text and bar disagree'}${rising ? '' : ', not rising'})`);
    await network.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    check(await page.isVisible('text=Fullscreen?'), 'the page asks "Fullscreen?"');
    check(!(await page.isVisible('#view')), 'no canvas before the answer');
    await page.click('#no');
    await page.waitForFunction(() => window.velkor.frame >= 60);
    await checkPicture(page, 'a 1024 x 768 window');
    await compareWithNative(page, 'windowed');

    // The clock against the music: 60 frames (the core's rate) for each second the music has played. The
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
    const drawnOver = second.drawnWith - first.drawnWith;
    const expected = drawnOver * framesPerSecond;
    check(second.music > first.music + 2.5, `the music plays (${first.music.toFixed(3)} s to ${second.music.toFixed(3)} s)`);
    check(Math.abs(frames - expected) <= 2,
          `${frames} frames drawn over ${drawnOver.toFixed(3)} s of music (${expected.toFixed(1)} expected)`);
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
    const scheduled = (caughtUp.dueBy - before.dueBy) * framesPerSecond;
    check(Math.abs(caughtUp.frame - before.frame - scheduled) <= 2,
          `after a 500 ms stall, ${caughtUp.frame - before.frame} frames in ${((caughtUp.dueBy - before.dueBy) * 1000).toFixed(0)} ms ` +
          `(${scheduled.toFixed(1)} scheduled)`);
    await compareWithNative(page, 'after the stall');

    // A large, wide window: the picture follows, twice the size, between black bars.
    await page.setViewportSize({ width: 1920, height: 1200 });
    await followed(page, pictureWidth, 2 * view.width);
    await checkPicture(page, 'resized to 1920 x 1200');
    await compareWithNative(page, 'large window');

    await page.keyboard.press('Escape');
    await waitForState(page, 'ended', 2000);
    const ended = await page.evaluate(readCanvas);
    await sleep(300);
    const after = await page.evaluate(() => ({ frame: window.velkor.frame, paused: !window.velkor.musicPlaying }));
    check(ended.black && after.frame === ended.frame && after.paused,
          `Escape ends the demo: black canvas, no more frames (${ended.frame} then ${after.frame}), music paused`);
    await closePage(page);
  }

  // A phone: a narrow portrait touch screen. The question and its buttons fit and answer taps; the
  // picture fits the width and follows the phone turned to landscape.
  {
    const page = await openServed('play', 'question', Phone);
    const question = await page.evaluate(() => {
      const boxes = ['question', 'yes', 'no', 'cancel'].map((id) => document.getElementById(id).getBoundingClientRect());
      const root = document.scrollingElement;
      return {
        width: window.innerWidth, height: window.innerHeight,
        inside: boxes.every((box) => box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth && box.bottom <= window.innerHeight),
        buttonHeights: boxes.slice(1).map((box) => Math.round(box.height)),
        scrolls: root.scrollWidth > window.innerWidth || root.scrollHeight > window.innerHeight,
      };
    });
    check(question.width === 390 && question.inside && !question.scrolls && question.buttonHeights.every((height) => height >= 40),
          `on a phone the page is laid out for its 390-pixel width, and the question and its finger-sized buttons fit ` +
          `(${JSON.stringify(question)})`);
    await page.tap('#no');
    await page.waitForFunction(() => window.velkor.frame >= 60);
    await checkPicture(page, 'phone, portrait');
    await compareWithNative(page, 'phone, portrait');
    await page.setViewportSize({ width: 844, height: 390 });
    await followed(page, pictureWidth, 520 * 3);
    await checkPicture(page, 'phone, landscape');
    await compareWithNative(page, 'phone, landscape');
    check(await page.evaluate(() => window.velkor.state === 'playing'), 'the demo plays on through the turn');
    await closePage(page);
  }

  // Sharp at any device scale: windows that hold the picture a whole number of times and others,
  // at the pixel ratios of desktops, laptops and phones. Paused on a frame of lines and lettering.
  const Screens = [
    [1, 1920, 1200], [1, 1366, 768], [1, 1920, 1080], [1.25, 1366, 768], [1.5, 1280, 720], [2, 800, 600],
    [2.625, 412, 915], [3, 390, 844],
  ];
  for (const [ratio, width, height] of Screens) {
    const label = `${width} x ${height} at ${ratio} device pixels a pixel`;
    const page = await openPage(served('play'), { viewport: { width, height }, deviceScaleFactor: ratio });
    await page.goto(`${served('play')}#frame=${SharpFrame}`);
    await waitForState(page, 'question');
    await page.click('#no');
    await page.waitForFunction((frame) => window.velkor.frame >= frame, SharpFrame);
    await page.keyboard.press('Space');
    await checkPicture(page, label);
    await checkSharp(page, label, SharpTolerance);
    await closePage(page);
  }

  // The end of the music ends the demo.
  {
    const page = await openServed('short', 'question');
    await page.click('#no');
    await waitForState(page, 'ended', 6000);
    const state = await page.evaluate(() => ({
      ended: !window.velkor.musicPlaying && window.velkor.musicSeconds >= 1.45, frame: window.velkor.frame,
    }));
    check(state.ended && state.frame >= 80, `the end of the music ends the demo (after frame ${state.frame})`);
    await closePage(page);
  }

  // The viewer's sound and loop: M and the mute button set the audio graph's gain to 0 and back,
  // the volume bar sets it, and both are remembered after a reload; ?loop plays the short tune
  // again from frame 1 instead of ending; the embed code names the page's embed at the frame shown.
  {
    const page = await openPage(served('short'), Desktop, { permissions: ['clipboard-read', 'clipboard-write'] });
    await page.goto(`${served('short')}?loop`);
    await waitForState(page, 'question');
    await page.click('#no');
    await page.keyboard.press('m');
    const muted = await page.evaluate(() => [window.velkor.muted, window.velkor.musicGain]);
    // The controls come with the pointer's movement.
    const click = async (selector) => {
      await page.mouse.move(400, 300);
      await page.mouse.move(420, 320);
      await page.click(selector);
    };
    await click('#mute');
    await page.locator('#volume').fill('40');
    const sound = await page.evaluate(() => [window.velkor.muted, window.velkor.musicGain, window.velkor.volume]);
    check(muted[0] && muted[1] === 0 && !sound[0] && Math.abs(sound[1] - 0.4) < 1e-6 && sound[2] === 0.4,
          `M mutes (gain ${muted[1]}), the button unmutes and the volume bar sets the gain (${sound[1]})`);
    await page.waitForFunction(() => window.velkor.passes >= 2 && window.velkor.frame > 10, null, { timeout: 8000 });
    check(await page.evaluate(() => window.velkor.state === 'playing' && window.velkor.loop),
          '?loop starts the short tune again from frame 1 instead of ending');
    await click('#loop-toggle');
    check(await page.evaluate(() => !window.velkor.loop && document.getElementById('loop-toggle').getAttribute('aria-pressed') === 'false'),
          'the loop button turns the loop off');
    // K, not Space: Space would press the focused loop button again.
    await page.keyboard.press('k');
    await click('#copy-embed');
    const frame = await page.evaluate(() => window.velkor.frame);
    const code = await page.evaluate(() => navigator.clipboard.readText());
    check(code === `<iframe src="${served('short')}?embed&amp;frame=${frame}" width="800" height="600" title="Velkor by Nubo" ` +
                   'allow="autoplay; fullscreen" allowfullscreen></iframe>', `copy embed code at frame ${frame}: ${code}`);
    await page.reload();
    await waitForState(page, 'question');
    await page.click('#no');
    const kept = await page.evaluate(() => [window.velkor.muted, window.velkor.volume]);
    check(!kept[0] && kept[1] === 0.4, `after a reload the volume is still ${kept[1]}, unmuted`);
    await closePage(page);
  }

  // The address's choices: a value the page cannot take is refused with one line before anything
  // loads; ?embed&autoplay&controls=0 plays at once with no bar; ?embed&muted starts muted.
  {
    const page = await openPage(served('short'));
    for (const [query, text] of [
      ['?loop=yes', 'The address\'s "loop" must be 1 or 0, not "yes".'],
      ['?embed&frame=0', 'The address\'s "frame" must be a frame number from 1, not "0".'],
      ['?frame=1e3', 'The address\'s "frame" must be a frame number from 1, not "1e3".'],
      ['?controls=off', 'The address\'s "controls" must be 1 or 0, not "off".'],
    ]) {
      await page.goto('about:blank');
      await page.goto(`${served('short')}${query}`);
      await waitForState(page, 'bad-address');
      const shown = await page.evaluate(() => [document.getElementById('message').textContent, document.getElementById('loading').hidden]);
      check(shown[0] === text && shown[1], `${query} is refused: "${shown[0]}"`);
    }
    await page.goto('about:blank');
    await page.goto(`${served('short')}?embed&autoplay&controls=0&muted=1`);
    await page.waitForFunction(() => window.velkor.frame > 10);
    const embed = await page.evaluate(() => ({
      state: window.velkor.state, muted: window.velkor.muted, bar: getComputedStyle(document.getElementById('controls')).display,
      question: document.getElementById('question').hidden,
    }));
    check(embed.state === 'playing' && embed.muted && embed.bar === 'none' && embed.question,
          `?embed&autoplay&controls=0&muted=1 plays at once, muted, with no bar and no question (${JSON.stringify(embed)})`);
    await closePage(page);
  }

  // Yes: the browser's full screen, the picture fitted there as in a window; Escape ends it.
  {
    const page = await openServed('play', 'question');
    await page.click('#yes');
    await page.waitForFunction(() => window.velkor.frame >= 10 && document.fullscreenElement !== null);
    check(await page.evaluate(() => document.fullscreenElement === document.documentElement), 'Yes shows the page in full screen');
    await checkPicture(page, 'full screen');
    await compareWithNative(page, 'full screen');
    await page.keyboard.press('Escape');
    await waitForState(page, 'ended', 2000);
    check(await page.evaluate(() => document.fullscreenElement === null), 'Escape leaves full screen');
    await closePage(page);
  }

  // Cancel: nothing more is shown and nothing plays.
  {
    const page = await openServed('play', 'question');
    await page.click('#cancel');
    await sleep(300);
    const state = await page.evaluate(() => ({
      state: window.velkor.state, frame: window.velkor.frame, paused: !window.velkor.musicPlaying,
      question: document.getElementById('question').hidden, canvas: document.getElementById('view').hidden,
    }));
    check(state.state === 'cancelled' && state.frame === 0 && state.paused && state.question && state.canvas,
          `Cancel shows nothing more (${JSON.stringify(state)})`);
    await closePage(page);
  }

  // The viewer, in a window: a link to frame 5000 of the whole tune, No, then pause, step, Home,
  // play, a drag on the seek bar, the frame saved as a PNG, and the controls showing and fading.
  {
    const page = await openPage(served('full'));
    await page.goto(`${served('full')}#frame=5000`);
    await waitForState(page, 'question', 20000);
    await page.click('#no');
    await page.waitForFunction(() => window.velkor.frame >= 5000);
    const started = await page.evaluate(() => window.velkor.frame);
    check(started >= 5000 && started < 5000 + 120, `#frame=5000 starts the demo there (frame ${started} soon after)`);
    await page.keyboard.press('Space');
    const held = await page.evaluate(readCanvas);
    const still = await page.evaluate(() => ({ music: window.velkor.musicSeconds, playing: window.velkor.musicPlaying }));
    await sleep(500);
    const later = await page.evaluate(readCanvas);
    const laterMusic = await page.evaluate(() => window.velkor.musicSeconds);
    check(await page.evaluate(() => window.velkor.paused) && held.frame === later.frame && held.rgb === later.rgb &&
          !still.playing && laterMusic === still.music && still.music === frameSeconds(held.frame),
          `Space pauses: paused, the canvas stays on frame ${held.frame} and the music holds at ` +
          `${still.music.toFixed(3)} s, that frame's time`);
    await exactFrame(page, 'paused', held.frame);
    check(await page.evaluate(() => location.hash) === `#frame=${held.frame}`,
          `while paused the address bar shows the frame's link (${await page.evaluate(() => location.hash)})`);
    for (const [key, expected] of [['.', held.frame + 1], [',', held.frame], [',', held.frame - 1], ['Home', 1]]) {
      await page.keyboard.press(key);
      await exactFrame(page, `"${key}" while paused`, expected);
    }
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.velkor.frame >= 30 && !window.velkor.paused);
    const playing = await page.evaluate(() => ({ paused: window.velkor.paused, music: window.velkor.musicPlaying }));
    check(!playing.paused && playing.music, 'Space plays again, with the music');

    // No input while playing: the controls fade; the pointer over the picture brings them back.
    await page.mouse.move(500, 300);
    await page.mouse.move(520, 320);
    const shown = await controlsShown(page);
    await sleep(2600);
    const faded = await controlsShown(page);
    await page.mouse.move(540, 340);
    const back = await controlsShown(page);
    check(shown && !faded && back, `the controls show on a pointer move, fade after 2 s without input while playing, ` +
          `and come back (${shown}, ${faded}, ${back})`);

    // A drag along the seek bar: while it is held the picture is the exact frame under it and the
    // music waits at that frame's time; let go, both go on from there.
    const bar = await page.locator('#seek').boundingBox();
    await page.mouse.move(bar.x + bar.width * 0.2, bar.y + bar.height / 2);
    await page.mouse.down();
    await page.mouse.move(bar.x + bar.width * 0.6, bar.y + bar.height / 2, { steps: 8 });
    const dragged = await page.evaluate(() => ({
      frame: window.velkor.frame, bar: Number(document.getElementById('seek').value), music: window.velkor.musicSeconds,
      playing: window.velkor.musicPlaying,
    }));
    const expectedFrame = Math.round(0.6 * (lastFrame - 1)) + 1;
    check(dragged.frame === dragged.bar && Math.abs(dragged.frame - expectedFrame) <= lastFrame / 100 && !dragged.playing &&
          dragged.music === frameSeconds(dragged.frame),
          `dragged to 60 % of the bar: frame ${dragged.frame} (about ${expectedFrame}), the music held at its time`);
    await exactFrame(page, 'while dragging', dragged.frame);
    // What the page holds just after it let go (this listener runs after the viewer's).
    await page.evaluate(() => window.addEventListener('pointerup', () => {
      window.released = { frame: window.velkor.frame, music: window.velkor.musicSeconds,
                          playing: window.velkor.musicPlaying, paused: window.velkor.paused };
    }, { once: true }));
    await page.mouse.up();
    const released = await page.evaluate(() => window.released);
    const drift = released.music - frameSeconds(released.frame);
    await sleep(300);
    const onwards = await page.evaluate(() => ({ frame: window.velkor.frame, music: window.velkor.musicSeconds }));
    check(released.playing && !released.paused && released.frame === dragged.frame && Math.abs(drift) <= 1 / framesPerSecond &&
          onwards.frame > released.frame + 10 && onwards.music > released.music + 0.15,
          `let go, it plays on from there: frame ${released.frame} with the music ${(drift * 1000).toFixed(1)} ms from its ` +
          `time, then frame ${onwards.frame} at ${onwards.music.toFixed(3)} s`);

    // S saves the frame on the canvas (drawn exactly first), as the capture tool's PNG of it.
    await page.keyboard.press('Space');
    const saving = page.waitForEvent('download');
    await page.keyboard.press('s');
    const download = await saving;
    const frame = await page.evaluate(() => window.velkor.frame);
    const file = join(scratch, 'saved.png');
    await download.saveAs(file);
    run(capture, ['--from', `${frame}`, '--to', `${frame}`, '--length-ms', `${musicLength}`, '--png', scratch]);
    const pixels = (png) => execFileSync('convert', [png, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
    const saved = pixels(file);
    const captured = pixels(join(scratch, `frame_${String(frame).padStart(7, '0')}.png`));
    check(download.suggestedFilename() === `velkor-frame-${frame}.png` && saved.length === view.width * view.height * 3 &&
          saved.equals(captured),
          `S saves ${download.suggestedFilename()}: ${view.width} x ${view.height}, the capture tool's PNG of frame ${frame}`);

    // A keyboard alone: Tab reaches every control with a visible focus, and a focused button takes
    // Space as its own press (once).
    const reached = [];
    for (let press = 0; press < 11; ++press) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => {
        const active = document.activeElement;
        return { id: active.id, outline: getComputedStyle(active).outlineStyle,
                 shown: document.getElementById('controls').dataset.shown === 'true' };
      }));
    }
    const ids = new Set(reached.map((seen) => seen.id));
    check(['seek', 'play', 'mute', 'volume', 'loop-toggle', 'copy-link', 'copy-embed', 'save-frame', 'fullscreen-toggle'].every((id) => ids.has(id)) &&
          reached.every((seen) => !seen.id || (seen.outline !== 'none' && seen.shown)),
          `Tab reaches every control with a visible focus, the controls shown (${reached.map((seen) => seen.id).join(' ')})`);
    await page.focus('#play');
    const pausedBefore = await page.evaluate(() => window.velkor.paused);
    await page.keyboard.press('Space');
    const pausedAfter = await page.evaluate(() => window.velkor.paused);
    check(pausedBefore !== pausedAfter, 'Space on the focused play button toggles once');
    const labels = await page.evaluate(() => [...document.querySelectorAll('#controls button')]
      .filter((button) => !button.hidden).map((button) => button.getAttribute('aria-label')));
    check(labels.every(Boolean) && labels.length === 7, `every control is labelled for screen readers (${labels.join(', ')})`);
    await closePage(page);
  }

  // A link by time, on a phone: #t=62.35 starts at frame 3742; the controls answer taps and every
  // target is big enough for a finger.
  {
    const page = await openPage(served('full'), Phone);
    await page.goto(`${served('full')}#t=62.35`);
    await waitForState(page, 'question', 20000);
    await page.tap('#no');
    await page.waitForFunction(() => window.velkor.frame >= 3742);
    await page.tap('#view');
    check(await controlsShown(page), 'a tap on the picture shows the controls');
    await page.tap('#play');
    const frame = await page.evaluate(() => window.velkor.paused && window.velkor.frame);
    check(frame >= 3742 && frame < 3742 + 120, `#t=62.35 started at frame 3742; the play button's tap paused at ${frame}`);
    const targets = await page.evaluate(() => ['seek', 'play', 'mute', 'loop-toggle', 'copy-link', 'copy-embed', 'save-frame'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return { id, width: box.width, height: box.height, inside: box.left >= 0 && box.right <= window.innerWidth };
    }));
    check(targets.every((target) => target.width >= 44 && target.height >= 44 && target.inside),
          `every control is at least 44 CSS pixels and on the screen (${JSON.stringify(targets)})`);
    const bar = await page.locator('#seek').boundingBox();
    await page.tap('#seek', { position: { x: bar.width / 2, y: bar.height / 2 } });
    const tapped = await page.evaluate(() => window.velkor.frame);
    check(Math.abs(tapped - lastFrame / 2) < lastFrame / 20, `a tap at the seek bar's middle goes to frame ${tapped}`);
    await exactFrame(page, 'after the tap on the seek bar', tapped);
    await closePage(page);
  }

  // A link past the end holds the picture on the last frame, exactly, instead of ending at once.
  {
    const page = await openPage(served('full'));
    await page.goto(`${served('full')}#frame=999999`);
    await waitForState(page, 'question', 20000);
    await page.click('#no');
    await page.waitForFunction(() => window.velkor.paused);
    await exactFrame(page, '#frame=999999', lastFrame);
    check(await page.evaluate(() => window.velkor.state === 'playing' && !window.velkor.musicPlaying),
          'and the demo waits there, paused, with the music held');
    await closePage(page);
  }

  // An engine without a Fullscreen API (an iPhone's browser) or whose API is gone: Yes plays in the
  // page, filling the window as No does, and nothing throws.
  {
    const page = await openPage(served('play'));
    await page.addInitScript(() => {
      for (const name of ['requestFullscreen', 'webkitRequestFullscreen']) delete Element.prototype[name];
      for (const name of ['exitFullscreen', 'webkitExitFullscreen', 'fullscreenElement', 'webkitFullscreenElement',
                          'fullscreenEnabled', 'webkitFullscreenEnabled']) {
        delete Document.prototype[name];
      }
    });
    await page.goto(served('play'));
    await waitForState(page, 'question');
    check(await page.evaluate(() => !document.documentElement.requestFullscreen && !('fullscreenElement' in document)),
          'the Fullscreen API is gone before the page runs');
    await page.click('#yes');
    await page.waitForFunction(() => window.velkor.frame >= 60);
    check(await page.evaluate(() => window.velkor.state === 'playing' && !window.velkor.fullscreen),
          'without a Fullscreen API, Yes plays in the page');
    await checkPicture(page, 'Yes without a Fullscreen API');
    await compareWithNative(page, 'Yes without a Fullscreen API');
    await page.keyboard.press('Escape');
    await waitForState(page, 'ended', 2000);
    await closePage(page);
  }

  // What cannot run is said in plain words: an engine without WebAssembly, a music file the engine
  // cannot decode. The page errors are caught by openPage.
  {
    const cases = [
      ['play', 'failed', 'This browser cannot run the demo: it has no WebAssembly.', () => { delete window.WebAssembly; }],
      ['garbled', 'bad-music', "The demo's music cannot be played: this browser could not decode it.", null],
    ];
    for (const [folder, state, text, before] of cases) {
      const page = await openPage(served(folder));
      if (before) await page.addInitScript(before);
      await page.goto(served(folder));
      await waitForState(page, state);
      const shown = await page.evaluate(() => ({
        message: document.getElementById('message').hidden ? null : document.getElementById('message').textContent,
        question: !document.getElementById('question').hidden,
      }));
      check(shown.message === text && !shown.question, `${state}: the page says "${text}" (${JSON.stringify(shown)})`);
      await closePage(page);
    }
  }

  // No music file, on a phone: only the message, inside the screen.
  {
    const page = await openServed('silent', 'no-music', Phone);
    check(await page.isVisible("text=I can't find my music :("), 'a missing MP3 shows "I can\'t find my music :("');
    const box = await page.locator('#message').boundingBox();
    check(box.x >= 0 && box.x + box.width <= 390, `and the message fits the phone's screen (${JSON.stringify(box)})`);
    check(!(await page.isVisible('#question')) && !(await page.isVisible('#view')) && !(await page.isVisible('#loading')),
          'and neither the question, nor the canvas, nor the loading display');
    await closePage(page);
  }

  // The one-file page, alone in a folder, opened from the disk with the network off: it asks for
  // nothing but itself, its own core draws every frame of the cycle as the native build does in the
  // browser, and it plays its music with frames equal to the native ones.
  {
    const url = pathToFileURL(oneFile).href;
    const page = await openPage(url, Desktop, { offline: true });
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(url);
    await waitForState(page, 'question');
    const started = performance.now();
    const hashes = await page.evaluate(async () => {
      // The page's own module and wasm, through the page's import map and data: URL.
      const { default: createVelkorCore } = await import('./velkor_core.mjs');
      const wasm = await (await fetch(document.getElementById('view').dataset.core)).arrayBuffer();
      const core = await createVelkorCore({ wasmBinary: new Uint8Array(wasm), locateFile: (name) => name });
      const lines = [];
      for (let frame = 1; frame <= 3000; ++frame) {
        core._VelkorSetMusic(150000, core._VelkorCapturePositionMs(frame, 150000));
        core._VelkorRenderFrame();
        const text = core._VelkorFrameHash();
        lines.push(`${frame} ${String.fromCharCode(...core.HEAPU8.subarray(text, text + 16))}`);
      }
      return lines;
    });
    const native = readFileSync(nativeHashesFile, 'utf8').trim().split('\n');
    const differing = native.filter((line, i) => hashes[i] !== line);
    check(native.length === 3000 && hashes.length === 3000 && differing.length === 0,
          `the one-file page's core draws all 3000 frames equal to the native ones in the browser ` +
          `(${differing.length} differ${differing.length ? `, first ${differing[0]}` : ''}; ` +
          `${((performance.now() - started) / 1000).toFixed(1)} s)`);

    await page.click('#no');
    await page.waitForFunction(() => window.velkor.frame >= 90);
    const music = await page.evaluate(() => ({ time: window.velkor.musicSeconds, length: window.velkor.length }));
    check(music.time > 0.5 && music.length > 60000,
          `the one-file page plays its own music (at ${music.time.toFixed(3)} s of ${music.length} ms)`);
    await checkPicture(page, 'one file');
    await compareWithNative(page, 'one file');
    const foreign = requests.filter((address) => address !== url && !/^(data|blob):/.test(address));
    check(foreign.length === 0, `the one-file page asks for nothing but itself (${foreign.join(' ') || 'nothing else'})`);
    await closePage(page);
  }
} catch (error) {
  report.fail(`${error}`);
} finally {
  await browser.close();
  native.dispose();
  rmSync(scratch, { recursive: true, force: true });
}
process.exit(report.finish('page'));
