// The page's conversion of a frame to canvas image data (VelkorFrameRGBA, four pixels at a time)
// against the one-pixel-at-a-time reference (VelkorFrameRGBAScalar), byte for byte, for every frame
// of the cycle, in node. The reference itself is checked in the browser: the page's canvas is
// compared with the native frames there.
// Usage: node conversion_test.mjs SITE_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node conversion_test.mjs SITE_DIR');
  process.exit(2);
}
const Frames = 3000;
const FrameBytes = 800 * 600 * 4;

const { default: createVelkorCore } = await import(pathToFileURL(join(site, 'velkor_core.mjs')).href);
const core = await createVelkorCore({ wasmBinary: readFileSync(join(site, 'velkor_core.wasm')) });

const differing = [];
for (let frame = 1; frame <= Frames; ++frame) {
  core._VelkorSetMusic(150000, Math.floor(((frame - 1) * 1000) / 60));
  core._VelkorRenderFrame();
  const fast = core._VelkorFrameRGBA();
  const reference = core._VelkorFrameRGBAScalar();
  const a = core.HEAPU8.subarray(fast, fast + FrameBytes);
  const b = core.HEAPU8.subarray(reference, reference + FrameBytes);
  if (Buffer.compare(a, b) !== 0) {
    const at = a.findIndex((byte, i) => byte !== b[i]);
    differing.push(`frame ${frame}: byte ${at} (pixel ${at >> 2}, channel ${'RGBA'[at & 3]}) is ${a[at]}, not ${b[at]}`);
  }
}
if (differing.length > 0) {
  console.error(differing.slice(0, 10).join('\n'));
  console.error(`FAIL the page's conversion differs from the reference in ${differing.length} of ${Frames} frames`);
  process.exit(1);
}
console.log(`ok   the page's conversion gives the reference's bytes in all ${Frames} frames`);
