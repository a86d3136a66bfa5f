// SPDX-License-Identifier: MIT
// What presenting a frame costs in the web build, next to what drawing it costs, in one run of the
// module in node: every frame of the 3000-frame cycle is drawn, then converted to canvas image data
// by the conversion the page uses (VelkorFrameRGBA) and, when the module has it, by the scalar one
// it replaced (VelkorFrameRGBAScalar; that both give the same bytes is the frame checks' job). A
// plain copy of the frame's bytes is the floor: what any conversion costs at least.
// Prints the mean milliseconds a frame of each and their ratios to drawing (the best of the passes
// after a warm-up one, so that the engine's optimising tier has compiled everything).
// Usage: node web/bench/present_bench.mjs [SITE_DIR] [PASSES]   (SITE_DIR: build-web/site)
import { resolve } from 'node:path';

import { frameBytes, loadCore, renderFrame } from '../node_core.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const passes = Number(process.argv[3] || 5);
const Frames = 3000;
const core = await loadCore(site);
const FrameBytes = frameBytes(core);
const scalar = core._VelkorFrameRGBAScalar;
// The floor's copy goes into the scalar conversion's buffer, which that conversion then rewrites.
const copyTarget = scalar ? scalar() : 0;

function pass() {
  const total = { draw: 0, convert: 0, scalar: 0, copy: 0 };
  for (let frame = 1; frame <= Frames; ++frame) {
    const started = performance.now();
    renderFrame(core, frame, 150000);
    const drawn = performance.now();
    const fast = core._VelkorFrameRGBA();
    const converted = performance.now();
    total.draw += drawn - started;
    total.convert += converted - drawn;
    if (scalar) {
      const copying = performance.now();
      core.HEAPU8.copyWithin(copyTarget, fast, fast + FrameBytes);
      total.copy += performance.now() - copying;
      const before = performance.now();
      scalar();
      total.scalar += performance.now() - before;
    }
  }
  return total;
}

pass();
let best = null;
for (let i = 0; i < passes; ++i) {
  const total = pass();
  if (!best || total.draw + total.convert < best.draw + best.convert) best = total;
}

const ms = (value) => (value / Frames).toFixed(4);
console.log(`present_bench: ${Frames} frames, best of ${passes} passes, mean per frame`);
console.log(`  draw                 ${ms(best.draw)} ms`);
console.log(`  convert (page)       ${ms(best.convert)} ms   ${(best.convert / best.draw).toFixed(3)} x draw`);
if (scalar) {
  console.log(`  convert (scalar)     ${ms(best.scalar)} ms   ${(best.scalar / best.draw).toFixed(3)} x draw`);
  console.log(`  copy (floor)         ${ms(best.copy)} ms   ${(best.copy / best.draw).toFixed(3)} x draw`);
  console.log(`  page over scalar     ${(best.convert / best.scalar).toFixed(3)}`);
  console.log(`  page over floor      ${(best.convert / best.copy).toFixed(3)}`);
}
