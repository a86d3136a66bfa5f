// Assembles the one-file page: index.html with velkor.js inline, the core's module mapped to a
// data: URL by an import map, and the core's wasm and the music as data: URLs where the page names
// its files. It plays from the disk with no network and no other file; velkor.js is the served
// page's script, unchanged. Fails (exit 1, naming what is wrong) if a part is not where expected.
// Usage: node one_file.mjs INDEX_HTML VELKOR_JS CORE_MJS CORE_WASM MUSIC OUTPUT
import { readFileSync, renameSync, writeFileSync } from 'node:fs';

const [indexFile, scriptFile, moduleFile, wasmFile, musicFile, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node one_file.mjs INDEX_HTML VELKOR_JS CORE_MJS CORE_WASM MUSIC OUTPUT');
  process.exit(2);
}

const dataUrl = (type, file) => `data:${type};base64,${readFileSync(file).toString('base64')}`;

function replaceOnce(text, from, to) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) {
    console.error(`one_file: ${indexFile} must hold ${JSON.stringify(from)} exactly once`);
    process.exit(1);
  }
  return text.slice(0, at) + to + text.slice(at + from.length);
}

const script = readFileSync(scriptFile, 'utf8');
// Inline, a "</script" or "<!--" in the code would end or confuse the element.
if (/<\/script|<!--/i.test(script)) {
  console.error(`one_file: ${scriptFile} cannot be inlined: it contains "</script" or "<!--"`);
  process.exit(1);
}
const imports = { imports: { './velkor_core.mjs': dataUrl('text/javascript', moduleFile) } };

let page = readFileSync(indexFile, 'utf8');
page = replaceOnce(page, '<script type="module" src="velkor.js"></script>',
                   `<script type="importmap">${JSON.stringify(imports)}</script>\n` +
                   `  <script type="module">\n${script}</script>`);
page = replaceOnce(page, 'data-core="velkor_core.wasm"', `data-core="${dataUrl('application/wasm', wasmFile)}"`);
page = replaceOnce(page, 'data-src="tune1_g.mp3"', `data-src="${dataUrl('audio/mpeg', musicFile)}"`);

// Written whole or not at all: an interrupted build leaves no half page behind.
writeFileSync(`${output}.part`, page);
renameSync(`${output}.part`, output);
