// The web build's module in node, without a page: what the frame checks and the presentation
// benchmark share. Sizes and the music clock come from the core itself.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

export async function loadCore(site) {
  const { default: createVelkorCore } = await import(pathToFileURL(join(site, 'velkor_core.mjs')).href);
  return createVelkorCore({ wasmBinary: readFileSync(join(site, 'velkor_core.wasm')) });
}

// Bytes of one frame as canvas image data (RGBA).
export const frameBytes = (core) => core._VelkorViewWidth() * core._VelkorViewHeight() * 4;

// Draws the next frame, which is FRAME, with the music clock it has in a capture of that length.
export function renderFrame(core, frame, length) {
  core._VelkorSetMusic(length, core._VelkorCapturePositionMs(frame, length));
  core._VelkorRenderFrame();
}
