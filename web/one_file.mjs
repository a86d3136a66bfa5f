// SPDX-License-Identifier: MIT
// Assembles the one-file page from a built site: index.html with velkor.js inline, the page's other
// modules and both cores' modules mapped to data: URLs by an import map, and both cores' wasm and
// the music as data: URLs where the page names its files. It plays from the disk with no network
// and no other file; the scripts are the served page's, unchanged. Fails (exit 1, naming what is
// wrong) if a part is not where expected.
// Usage: node one_file.mjs SITE_DIR OUTPUT
import { readFileSync, readdirSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [site, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node one_file.mjs SITE_DIR OUTPUT');
  process.exit(2);
}

function failWith(text) {
  console.error(`one_file: ${text}`);
  process.exit(1);
}

const dataUrl = (type, file) => `data:${type};base64,${readFileSync(join(site, file)).toString('base64')}`;

function replaceOnce(text, from, to) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) failWith(`index.html must hold ${JSON.stringify(from)} exactly once`);
  return text.slice(0, at) + to + text.slice(at + from.length);
}

const script = readFileSync(join(site, 'velkor.js'), 'utf8');
// Inline, a "</script" or "<!--" in the code would end or confuse the element.
if (/<\/script|<!--/i.test(script)) failWith('velkor.js cannot be inlined: it contains "</script" or "<!--"');

// Every other module of the site by its relative name. A module behind a data: URL cannot import
// by a relative name, so only the inline page script may import.
const imports = {};
for (const file of readdirSync(site).filter((name) => /\.m?js$/.test(name) && name !== 'velkor.js').sort()) {
  if (/^\s*import\s/m.test(readFileSync(join(site, file), 'utf8').replace(/^\s*\/\/.*$/gm, ''))) {
    failWith(`${file} imports other modules, which it cannot do from a data: URL`);
  }
  imports[`./${file}`] = dataUrl('text/javascript', file);
}
for (const core of ['velkor_core.mjs', 'velkor_core_nosimd.mjs']) {
  if (!imports[`./${core}`]) failWith(`${site} has no ${core}`);
}

let page = readFileSync(join(site, 'index.html'), 'utf8');
page = replaceOnce(page, '<script type="module" src="velkor.js"></script>',
                   `<script type="importmap">${JSON.stringify({ imports })}</script>\n` +
                   `  <script type="module">\n${script}</script>`);
page = replaceOnce(page, 'data-core="velkor_core.wasm"', `data-core="${dataUrl('application/wasm', 'velkor_core.wasm')}"`);
page = replaceOnce(page, 'data-core-nosimd="velkor_core_nosimd.wasm"',
                   `data-core-nosimd="${dataUrl('application/wasm', 'velkor_core_nosimd.wasm')}"`);
page = replaceOnce(page, 'data-music="tune1_g.mp3"', `data-music="${dataUrl('audio/mpeg', 'tune1_g.mp3')}"`);

// Written whole or not at all: an interrupted build leaves no half page behind.
writeFileSync(`${output}.part`, page);
renameSync(`${output}.part`, output);
