// The web build's module in node, without a page: what the frame checks and the presentation
// benchmark share. The music clock of frame N is the capture tool's model of it:
// min(Length, floor((N - 1) * 1000 / 60)).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Bytes of one frame as canvas image data (800 x 600, RGBA).
export const FrameBytes = 800 * 600 * 4;

export async function loadCore(site) {
  const { default: createVelkorCore } = await import(pathToFileURL(join(site, 'velkor_core.mjs')).href);
  return createVelkorCore({ wasmBinary: readFileSync(join(site, 'velkor_core.wasm')) });
}

// Draws the next frame, which is FRAME, with the music clock it has in a capture of that length.
export function renderFrame(core, frame, length) {
  core._VelkorSetMusic(length, Math.min(length, Math.floor(((frame - 1) * 1000) / 60)));
  core._VelkorRenderFrame();
}
