// SPDX-License-Identifier: MIT
// The embed's postMessage API: the page that embeds the player drives it and hears what it does.
// Messages are plain objects carrying `velkor: 1` (the API's version). Commands, taken only from
// the embedding parent window: { velkor: 1, command } with play, pause, seek (and `frame`, a whole
// frame number from 1 to the last), mute, unmute, setVolume (and `volume`, 0 to 1) and getState.
// Events: ready, play, pause, seeked, frame (at most four a second while playing), ended, error
// (with `message`) and state (frame, paused, muted, volume, loop, frames). A message that is not a
// command as described changes nothing and is answered by one error event naming it; messages from
// any other window are ignored. Events carry nothing private: they go to the parent's origin where
// the engine tells it (location.ancestorOrigins, else the referrer), else to any.

export const ApiVersion = 1;
const FrameEventsApartMs = 250;

// The parent's origin as far as this page can know it; '*' where it cannot.
function parentOrigin() {
  const ancestor = window.location.ancestorOrigins?.[0];
  if (ancestor && ancestor !== 'null') return ancestor;
  try {
    const origin = new URL(document.referrer).origin;
    if (origin !== 'null') return origin;
  } catch {
    // No referrer, or not a URL.
  }
  return '*';
}

// A short, safe description of what came, for an error event.
function describe(data) {
  if (data === null) return 'null';
  if (typeof data !== 'object') return `a ${typeof data}`;
  if (Array.isArray(data)) return 'an array';
  return 'an object';
}

// What a value in a message was, in a few characters: a 400-digit number is not echoed whole.
function shortly(value) {
  let text;
  try {
    text = typeof value === 'bigint' ? `${value}n` : JSON.stringify(value) ?? String(value);
  } catch {
    text = String(value);
  }
  return text.length > 24 ? `${text.slice(0, 20)}...` : text;
}

// CONTROL is what the commands act on: play(), pause(), seek(frame), setMuted(bool),
// setVolume(number), lastFrame() and state() (the state event's fields); each reports what it did
// through the events sent by send(). Returns { send(event, fields) , frameShown(frame) }.
export function attachRemote(control) {
  let origin = parentOrigin();
  const send = (event, fields = {}) => {
    window.parent.postMessage({ velkor: ApiVersion, event, ...fields }, origin);
  };
  const error = (message) => send('error', { message });

  const commands = {
    play: () => control.play(),
    pause: () => control.pause(),
    mute: () => control.setMuted(true),
    unmute: () => control.setMuted(false),
    getState: () => send('state', control.state()),
    seek(message) {
      const { frame } = message;
      const last = control.lastFrame();
      if (typeof frame !== 'number' || !Number.isInteger(frame) || frame < 1 || frame > last) {
        return `seek needs "frame", a whole number from 1 to ${last}, not ${shortly(frame)}`;
      }
      control.seek(frame);
      return null;
    },
    setVolume(message) {
      const { volume } = message;
      if (typeof volume !== 'number' || !(volume >= 0 && volume <= 1)) {
        return `setVolume needs "volume", a number from 0 to 1, not ${shortly(volume)}`;
      }
      control.setVolume(volume);
      return null;
    },
  };

  window.addEventListener('message', (event) => {
    if (window.parent === window || event.source !== window.parent) return;
    const { data } = event;
    if (data === null || typeof data !== 'object' || Array.isArray(data)) {
      error(`a command must be an object with "velkor": ${ApiVersion}, not ${describe(data)}`);
      return;
    }
    if (data.velkor !== ApiVersion) {
      error(`a command must carry "velkor": ${ApiVersion}, not ${shortly(data.velkor)}`);
      return;
    }
    const { command } = data;
    if (typeof command !== 'string' || !Object.hasOwn(commands, command)) {
      error(`unknown command ${shortly(command)}`);
      return;
    }
    // The parent's own origin, now that it has spoken.
    if (event.origin && event.origin !== 'null') origin = event.origin;
    const refused = control.refuses(command) ?? commands[command](data);
    if (typeof refused === 'string') error(refused);
  });

  let lastFrameEvent = -Infinity;
  return {
    send,
    // While playing, after each presented frame: an event at most every quarter of a second.
    frameShown(frame, now = performance.now()) {
      if (now - lastFrameEvent < FrameEventsApartMs) return;
      lastFrameEvent = now;
      send('frame', { frame });
    },
  };
}
