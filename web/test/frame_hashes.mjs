// Renders frames with the web build's module in node, headlessly, and prints "N <hash>" lines like
// `velkor-capture --from FROM --to TO --length-ms LENGTH --hash`: the music position follows the
// frame as the capture's does, min(Length, floor((N - 1) * 1000 / 60)).
// Usage: node frame_hashes.mjs SITE_DIR FROM TO [LENGTH_MS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, fromText, toText, lengthText = '0'] = process.argv.slice(2);
if (!site || !fromText || !toText) {
  console.error('usage: node frame_hashes.mjs SITE_DIR FROM TO [LENGTH_MS]');
  process.exit(2);
}
const [from, to, length] = [fromText, toText, lengthText].map(Number);

const { default: createVelkorCore } = await import(pathToFileURL(join(site, 'velkor_core.mjs')).href);
const core = await createVelkorCore({ wasmBinary: readFileSync(join(site, 'velkor_core.wasm')) });

const hashText = (pointer) => String.fromCharCode(...core.HEAPU8.subarray(pointer, pointer + 16));
const started = performance.now();
const lines = [];
for (let frame = 1; frame <= to; ++frame) {
  core._VelkorSetMusic(length, Math.min(length, Math.floor(((frame - 1) * 1000) / 60)));
  core._VelkorRenderFrame();
  if (frame >= from) lines.push(`${frame} ${hashText(core._VelkorFrameHash())}`);
}
const seconds = (performance.now() - started) / 1000;
process.stdout.write(lines.length ? lines.join('\n') + '\n' : '');
console.error(`frame_hashes: rendered ${to} frames in ${seconds.toFixed(2)} s (${(to / seconds).toFixed(1)} frames/s)`);
