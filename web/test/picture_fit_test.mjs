// SPDX-License-Identifier: MIT
// The page's fitting rule (picture.js, which asks the core) against the table the program's own
// rule is tested with: the same picture box, whole-number step and filter for every output.
// Usage: node picture_fit_test.mjs TABLE SITE_DIR
import { readFileSync } from 'node:fs';

import { loadCore } from '../node_core.mjs';
import { fitPicture } from '../picture.js';
import { Report } from './checks.mjs';

const [table, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node picture_fit_test.mjs TABLE SITE_DIR');
  process.exit(2);
}
const core = await loadCore(site);
const report = new Report();
const lines = readFileSync(table, 'utf8').split('\n').filter((line) => line.trim() !== '' && !line.startsWith('#'));
for (const line of lines) {
  const fields = line.trim().split(/\s+/);
  const [width, height, left, top, right, bottom, prescale] = fields.slice(0, 7).map(Number);
  const name = fields.slice(8).join(' ');
  const expected = { left, top, width: right - left, height: bottom - top, prescale, smooth: fields[7] === 'sharp' };
  const fit = fitPicture(core, { width: 800, height: 600 }, { width, height });
  report.check(JSON.stringify(fit) === JSON.stringify(expected),
               `${name}: ${width} x ${height} gives ${JSON.stringify(fit)}${JSON.stringify(fit) === JSON.stringify(expected) ? '' : `, not ${JSON.stringify(expected)}`}`);
}
report.check(lines.length > 0, `${lines.length} cases in ${table}`);
process.exit(report.finish('picture fit'));
