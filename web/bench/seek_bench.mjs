// SPDX-License-Identifier: MIT
// What a jump costs in the page's viewer, in Chromium: from the key to the new frame on the canvas,
// for 20 seeks across the whole tune (forwards and backwards, the last frame included; a jump
// backwards starts the simulation again from frame 1), next to a step of one frame forwards (the
// floor: drawing and showing one frame) measured in the same run. The page measures itself: a
// listener after the viewer's takes the time from the key event to the end of its handling, by
// which the frame is on the canvas, and to the next animation frame, by which it is painted.
// Prints the median and worst of each and their ratios to the floor.
// Usage: node web/bench/seek_bench.mjs [ONE_FILE_PAGE]   (ONE_FILE_PAGE: build-web/velkor.html)
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

import { ChromiumArgs, ChromiumBinary } from '../test/engines.mjs';

const page = resolve(process.argv[2] || 'build-web/velkor.html');
// Forwards and backwards across the tune: 0..9 are tenths of it, End its last frame.
const Seeks = ['End', 'Home', '9', '1', '8', '2', '7', '3', '6', '4', '5', '0', 'End', '5', '9', 'Home', '8', '2', 'End', '1'];

const browser = await chromium.launch({ executablePath: ChromiumBinary, headless: true, args: ChromiumArgs });
try {
  const tab = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => window.velkor?.state === 'question', null, { timeout: 30000 });
  await tab.click('#no');
  await tab.waitForFunction(() => window.velkor.frame >= 60);
  await tab.keyboard.press('Space');
  await tab.waitForFunction(() => window.velkor.paused);
  await tab.evaluate(() => {
    window.timings = [];
    window.addEventListener('keydown', (event) => {
      const handled = performance.now() - event.timeStamp;
      const frame = window.velkor.frame;
      requestAnimationFrame(() => window.timings.push({ handled, painted: performance.now() - event.timeStamp, frame }));
    });
  });

  async function measure(keys) {
    await tab.evaluate(() => { window.timings = []; });
    for (const [index, key] of keys.entries()) {
      await tab.keyboard.press(key);
      await tab.waitForFunction((count) => window.timings.length >= count, index + 1);
    }
    return tab.evaluate(() => window.timings);
  }

  const seeks = await measure(Seeks);
  const steps = await measure(Array(20).fill('.'));
  const frames = seeks.map((timing) => timing.frame);
  if (new Set(frames).size < 8) throw new Error(`the seeks did not move the picture: frames ${frames.join(' ')}`);

  const statistics = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return { median: (sorted[9] + sorted[10]) / 2, worst: sorted[sorted.length - 1] };
  };
  const seekHandled = statistics(seeks.map((timing) => timing.handled));
  const seekPainted = statistics(seeks.map((timing) => timing.painted));
  const stepHandled = statistics(steps.map((timing) => timing.handled));
  const ms = (value) => `${value.toFixed(1).padStart(6)} ms`;
  console.log(`seek_bench: 20 seeks across the tune (frames ${frames.join(' ')}), 20 steps of one frame`);
  console.log(`  seek, key to frame on the canvas   median ${ms(seekHandled.median)}  worst ${ms(seekHandled.worst)}`);
  console.log(`  seek, key to frame painted         median ${ms(seekPainted.median)}  worst ${ms(seekPainted.worst)}`);
  console.log(`  step (floor), key to canvas        median ${ms(stepHandled.median)}  worst ${ms(stepHandled.worst)}`);
  console.log(`  seek over step                     median ${(seekHandled.median / stepHandled.median).toFixed(2)}  ` +
              `worst ${(seekHandled.worst / stepHandled.worst).toFixed(2)}`);
} finally {
  await browser.close();
}
