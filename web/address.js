// SPDX-License-Identifier: MIT
// The choices a page's address makes (the query): `embed` (the player alone, for an iframe),
// `frame` (start there), `autoplay`, `muted`, `loop` and `controls` (the viewer's bar, on unless
// set to 0). A switch is on when named alone or as 1 or true, off as 0 or false. Other names are
// left alone (sites that link to us add their own). readAddress throws AddressError, with the one
// line the user is shown, for a value it cannot take.

export class AddressError extends Error {}

const Switches = ['embed', 'autoplay', 'muted', 'loop', 'controls'];

function readSwitch(fields, name, otherwise) {
  if (!fields.has(name)) return otherwise;
  const value = fields.get(name);
  if (value === '' || value === '1' || value === 'true') return true;
  if (value === '0' || value === 'false') return false;
  throw new AddressError(`The address's "${name}" must be 1 or 0, not "${value}".`);
}

// SEARCH is location.search; the frame is 0 where none is named.
export function readAddress(search) {
  const fields = new URLSearchParams(search);
  const choices = { frame: 0 };
  for (const name of Switches) choices[name] = readSwitch(fields, name, name === 'controls');
  if (fields.has('frame')) {
    const frame = fields.get('frame');
    // Nine digits at most: past the music's end a frame is held at the last one anyway.
    if (!/^[1-9][0-9]{0,8}$/.test(frame)) throw new AddressError(`The address's "frame" must be a frame number from 1, not "${frame}".`);
    choices.frame = Number(frame);
  }
  return choices;
}
