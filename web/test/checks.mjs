// SPDX-License-Identifier: MIT
// What the page tests share, whatever drives the browser: verdicts, the canvas read back in the
// page, and the native frame the capture tool draws for the same frame and music clock. A "page" is
// anything with evaluate(fn, arg) that runs fn(arg) in the page and resolves with its result.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Prints each verdict as it comes and remembers the failures.
export class Report {
  failures = [];

  check(condition, text) {
    if (!condition) this.failures.push(text);
    console.log(`${condition ? 'ok  ' : 'FAIL'} ${text}`);
    return condition;
  }

  fail(text) {
    this.check(false, text);
  }

  // Prints the summary; the exit code for the process.
  finish(name) {
    if (this.failures.length > 0) {
      console.error(`${name}: ${this.failures.length} failure(s)`);
      return 1;
    }
    console.log(`${name}: all cases passed`);
    return 0;
  }
}

// Waits until fn(arg), run in the page, is true; rejects with WHAT after TIMEOUT ms.
export async function waitFor(page, what, fn, arg = null, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(fn, arg)) return;
    if (Date.now() > until) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await sleep(50);
  }
}

// Read together in an animation frame of the page, after its own tick: the frame on the canvas,
// the page's clock (s) by which it was the last frame due and the music clock (s) it was drawn
// with; where the music is (s) and whether it is heard, with the page's clock (s) now. Frames are
// counted against the first two, never against the clock of the reading: drawing takes a while,
// longer on a busy machine.
export const sample = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve({
  frame: window.velkor.frame, dueBy: window.velkor.dueBy / 1000, drawnWith: window.velkor.position / 1000,
  music: window.velkor.musicSeconds, audible: window.velkor.musicAudible, now: performance.now() / 1000,
}))));

export const waitForState = (page, state, timeout = 10000) =>
  waitFor(page, `the state "${state}"`, (wanted) => window.velkor && window.velkor.state === wanted, state, timeout);

// Runs in the page: the frame number, its music clock and the frame canvas, read in one task so no frame
// can be drawn in between; the pixels' R, G, B bytes come back as base64, as the capture hashes them.
// Given AT, the same of a frame a test kept earlier, window.savedFrames[AT] (with its canvas's
// image data as pixels).
export function readCanvas(at = null) {
  const canvas = document.getElementById('frame');
  const { frame, length, position, state, pixels } = at === null
    ? { ...window.velkor, pixels: canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data }
    : window.savedFrames[at];
  const rgb = new Uint8Array((pixels.length / 4) * 3);
  for (let i = 0, j = 0; i < pixels.length; i += 4, j += 3) rgb.set(pixels.subarray(i, i + 3), j);
  let text = '';
  for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
  return { frame, length, position, state, rgb: btoa(text), black: rgb.every((byte) => byte === 0) };
}

// The native side of a comparison: the capture tool's frames and the project's own frame hash
// (velkor-e2e-tool), with the music clock of the core loaded in node.
export class NativeFrames {
  #work = mkdtempSync(join(tmpdir(), 'velkor-page-'));

  constructor(capture, tool, core) {
    this.capture = capture;
    this.tool = tool;
    this.core = core;
  }

  #run(program, args) {
    return execFileSync(program, args, {
      encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, LC_ALL: 'C' },
    }).trim();
  }

  // The hash of raw RGB bytes (base64, as readCanvas gives them).
  hashOf(rgb) {
    const file = join(this.#work, 'canvas.rgb');
    writeFileSync(file, Buffer.from(rgb, 'base64'));
    return this.#run(this.tool, ['hash', file]);
  }

  // The capture of FRAME with the same remaining music time as the page's: the capture's position
  // is the frame's start time, so a length of that plus the page's remaining time draws the same clock.
  hash(frame, length, position) {
    const captureLength = length > 0 ? length - position + this.core._VelkorFrameStartMs(frame) : 0;
    return this.#run(this.capture, ['--from', `${frame}`, '--to', `${frame}`, '--length-ms', `${captureLength}`, '--hash'])
      .split(' ')[1];
  }

  // Checks that the canvas shows the native frame; resolves with what was read.
  async compare(page, report, label) {
    const seen = await page.evaluate(readCanvas);
    const hash = this.hashOf(seen.rgb);
    const expected = this.hash(seen.frame, seen.length, seen.position);
    report.check(hash === expected,
                 `${label}: frame ${seen.frame} (music ${seen.position}/${seen.length} ms) equals the native frame ` +
                 `(${hash} vs ${expected})`);
    return seen;
  }

  // Checks that the canvas shows exactly FRAME, drawn with its own music time as the capture tool
  // draws it (as the page shows a frame after a jump or while paused); resolves with what was read.
  async exact(page, report, label, frame) {
    const seen = await page.evaluate(readCanvas);
    const position = this.core._VelkorCapturePositionMs(frame, seen.length);
    const hash = this.hashOf(seen.rgb);
    const expected = this.hash(frame, seen.length, position);
    report.check(seen.frame === frame && seen.position === position && hash === expected,
                 `${label}: the canvas is exactly frame ${frame} (frame ${seen.frame}, music ${seen.position}/${seen.length} ms, ` +
                 `${hash} vs ${expected})`);
    return seen;
  }

  dispose() {
    rmSync(this.#work, { recursive: true, force: true });
  }
}
