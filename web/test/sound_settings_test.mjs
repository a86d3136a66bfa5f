// SPDX-License-Identifier: MIT
// The remembered mute and volume (sound_settings.js), without a browser: what the music starts
// with and what is kept after the listener's changes, from a table of stored values, addresses
// and storages that refuse.
// Usage: node sound_settings_test.mjs
import { rememberSound } from '../sound_settings.js';
import { Report } from './checks.mjs';

const Key = 'velkor.sound';

// localStorage with STORED under the page's key; REFUSE: 'all' (the property itself throws, as in
// a sandboxed frame) or 'writes' (a full quota).
function storageOf(stored, refuse = null) {
  const items = new Map(stored === undefined ? [] : [[Key, stored]]);
  const storage = {
    getItem: (key) => items.get(key) ?? null,
    setItem(key, value) {
      if (refuse === 'writes') throw new Error('QuotaExceededError');
      items.set(key, value);
    },
  };
  return {
    storage: () => {
      if (refuse === 'all') throw new Error('SecurityError');
      return storage;
    },
    kept: () => items.get(Key),
  };
}

// What is kept where nothing changed or nothing may be written: the stored value as it was.
const unchanged = Symbol('unchanged');

// [what, stored, the address's mute, refusal, the listener's changes, the music then, what is kept]
const cases = [
  ['nothing kept yet', undefined, false, null, [], { muted: false, volume: 1 }, unchanged],
  ['as the listener left it', '{"muted":true,"volume":0.25}', false, null, [], { muted: true, volume: 0.25 }, unchanged],
  ['a volume out of range and a mute that is no boolean', '{"muted":"yes","volume":1.5}', false, null, [],
    { muted: false, volume: 1 }, unchanged],
  ['a value that is no JSON', '{muted', false, null, [], { muted: false, volume: 1 }, unchanged],
  ['a change is kept', undefined, false, null, [['volume', 0.5], ['muted', true]],
    { muted: true, volume: 0.5 }, { muted: true, volume: 0.5 }],
  ["the address's mute is for this visit: a volume change keeps the listener's unmuted", '{"muted":false,"volume":0.75}', true, null,
    [['volume', 0.5]], { muted: true, volume: 0.5 }, { muted: false, volume: 0.5 }],
  ["unmuted by the listener after the address's mute, that is kept", undefined, true, null, [['muted', false]],
    { muted: false, volume: 1 }, { muted: false, volume: 1 }],
  ["muted by the listener after the address's mute, that is kept", undefined, true, null,
    [['muted', false], ['muted', true], ['volume', 0.2]], { muted: true, volume: 0.2 }, { muted: true, volume: 0.2 }],
  ['storage refused: the defaults, and changes last as long as the page', '{"muted":true,"volume":0.1}', false, 'all',
    [['volume', 0.3]], { muted: false, volume: 0.3 }, unchanged],
  ['writes refused: what was kept stays', '{"muted":false,"volume":0.6}', false, 'writes', [['muted', true]],
    { muted: true, volume: 0.6 }, unchanged],
];

const report = new Report();
for (const [name, stored, mutedHere, refuse, changes, music, kept] of cases) {
  const { storage, kept: keptNow } = storageOf(stored, refuse);
  const playing = { muted: false, volume: 1 };
  let verdict;
  try {
    const soundChanged = rememberSound(storage, playing, mutedHere);
    for (const [what, value] of changes) {
      playing[what] = value;
      soundChanged(what);
    }
    const seen = { music: { ...playing }, kept: keptNow() };
    const expected = { music, kept: kept === unchanged ? stored : JSON.stringify(kept) };
    verdict = JSON.stringify(seen) === JSON.stringify(expected) ? null : JSON.stringify(seen);
  } catch (error) {
    verdict = `threw ${error}`;
  }
  report.check(verdict === null, `${name}${verdict === null ? '' : `: ${verdict}`}`);
}
process.exit(report.finish('sound settings'));
