// SPDX-License-Identifier: MIT
// The listener's mute and volume, remembered in the browser's localStorage for the page's origin
// (an embed remembers them for the site it is embedded in, where the engine partitions storage).
// Where storage is refused (a sandboxed frame, a private window's quota) the defaults stand and
// nothing is kept; nothing here throws.

const Key = 'velkor.sound';
const Defaults = { muted: false, volume: 1 };

// STORAGE() gives window.localStorage; reading that property itself throws where storage is refused.
function loadSound(storage) {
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

function saveSound(storage, { muted, volume }) {
  try {
    storage().setItem(Key, JSON.stringify({ muted, volume }));
  } catch {
    // Not kept: the setting lasts as long as the page.
  }
}

// Gives MUSIC (the page's Music) the sound as the listener left it, muted as well for this visit
// where MUTED_HERE (the address's mute, which is not remembered). Returns what the player calls
// after the listener changes 'muted' or 'volume', which keeps the change.
export function rememberSound(storage, music, mutedHere) {
  const sound = loadSound(storage);
  // The mute as remembered: the address's is not, until the listener mutes or unmutes.
  let keptMuted = sound.muted;
  music.muted = mutedHere || sound.muted;
  music.volume = sound.volume;
  return (what) => {
    if (what === 'muted') keptMuted = music.muted;
    saveSound(storage, { muted: keptMuted, volume: music.volume });
  };
}
