// SPDX-License-Identifier: MIT
// The listener's mute and volume, remembered in the browser's localStorage for the page's origin
// (an embed remembers them for the site it is embedded in, where the engine partitions storage).
// Where storage is refused (a sandboxed frame, a private window's quota) the defaults stand and
// nothing is kept; nothing here throws.

const Key = 'velkor.sound';
const Defaults = { muted: false, volume: 1 };

// STORAGE() gives window.localStorage; reading that property itself throws where storage is refused.
export function loadSound(storage) {
  try {
    const kept = JSON.parse(storage().getItem(Key));
    const volume = Number(kept?.volume);
    return {
      muted: kept?.muted === true,
      volume: Number.isFinite(volume) && volume >= 0 && volume <= 1 ? volume : Defaults.volume,
    };
  } catch {
    return { ...Defaults };
  }
}

export function saveSound(storage, { muted, volume }) {
  try {
    storage().setItem(Key, JSON.stringify({ muted, volume }));
  } catch {
    // Not kept: the setting lasts as long as the page.
  }
}
