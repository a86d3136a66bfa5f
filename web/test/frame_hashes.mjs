// SPDX-License-Identifier: MIT
// Renders frames with one of the web build's cores in node, headlessly, and prints "N <hash>" lines
// like `velkor-capture --from FROM --to TO --length-ms LENGTH --hash`. Each frame printed is also
// converted to canvas image data by the page's conversion (VelkorFrameRGBA: four pixels at a time
// in the SIMD core, one at a time in the other) and by the one-pixel-at-a-time reference
// (VelkorFrameRGBAScalar), which must agree byte for byte; the reference itself is checked in the
// browser, where the page's canvas is compared with the native frames. Exit 1 when they disagree.
// Usage: node frame_hashes.mjs SITE_DIR FROM TO [LENGTH_MS] [CORE]   (CORE: velkor_core or velkor_core_nosimd)
import { CoreNames, frameBytes, loadCore, renderFrame } from '../node_core.mjs';

const [site, fromText, toText, lengthText = '0', coreName = CoreNames[0]] = process.argv.slice(2);
if (!site || !fromText || !toText || !CoreNames.includes(coreName)) {
  console.error(`usage: node frame_hashes.mjs SITE_DIR FROM TO [LENGTH_MS] [${CoreNames.join('|')}]`);
  process.exit(2);
}
const [from, to, length] = [fromText, toText, lengthText].map(Number);
const core = await loadCore(site, coreName);
const FrameBytes = frameBytes(core);

const hashText = (pointer) => String.fromCharCode(...core.HEAPU8.subarray(pointer, pointer + 16));
const started = performance.now();
const lines = [];
const differing = [];
for (let frame = 1; frame <= to; ++frame) {
  renderFrame(core, frame, length);
  if (frame < from) continue;
  lines.push(`${frame} ${hashText(core._VelkorFrameHash())}`);
  const fast = core._VelkorFrameRGBA();
  const reference = core._VelkorFrameRGBAScalar();
  const a = core.HEAPU8.subarray(fast, fast + FrameBytes);
  const b = core.HEAPU8.subarray(reference, reference + FrameBytes);
  if (Buffer.compare(a, b) !== 0) {
    const at = a.findIndex((byte, i) => byte !== b[i]);
    differing.push(`frame ${frame}: byte ${at} (pixel ${at >> 2}, channel ${'RGBA'[at & 3]}) is ${a[at]}, not ${b[at]}`);
  }
}
const seconds = (performance.now() - started) / 1000;
process.stdout.write(lines.length ? lines.join('\n') + '\n' : '');
console.error(`frame_hashes (${coreName}): rendered ${to} frames in ${seconds.toFixed(2)} s (${(to / seconds).toFixed(1)} frames/s)`);
if (differing.length > 0) {
  console.error(differing.slice(0, 10).join('\n'));
  console.error(`FAIL ${coreName}: the page's conversion differs from the reference in ${differing.length} of ${lines.length} frames`);
  process.exit(1);
}
console.error(`ok   ${coreName}: the page's conversion gives the reference's bytes in all ${lines.length} frames`);
