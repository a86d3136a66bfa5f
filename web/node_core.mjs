// SPDX-License-Identifier: MIT
// The web build's module in node, without a page: what the frame checks and the presentation
// benchmark share. Sizes and the music clock come from the core itself.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// The site's cores: with WebAssembly SIMD (the default) and without.
export const CoreNames = ['velkor_core', 'velkor_core_nosimd'];

export async function loadCore(site, name = CoreNames[0]) {
  const { default: createVelkorCore } = await import(pathToFileURL(join(site, `${name}.mjs`)).href);
  return createVelkorCore({ wasmBinary: readFileSync(join(site, `${name}.wasm`)) });
}

// Bytes of one frame as canvas image data (RGBA).
export const frameBytes = (core) => core._VelkorViewWidth() * core._VelkorViewHeight() * 4;

// Draws the next frame, which is FRAME, with the music clock it has in a capture of that length.
export function renderFrame(core, frame, length) {
  core._VelkorSetMusic(length, core._VelkorCapturePositionMs(frame, length));
  core._VelkorRenderFrame();
}
