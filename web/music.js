// SPDX-License-Identifier: MIT
// The page's music: the MP3 decoded whole by the Web Audio API and played through an AudioContext,
// whose clock follows what the listener hears. Every engine plays it the same way (no media
// element, so no blob: URL and no byte-range requests), and it can start anywhere, pause and go
// on, which lets the picture and the sound follow each other exactly. Where the context cannot
// run (no sound device, or the engine holds it back), the music plays silent, as the program does
// without a sound device: its clock then follows the page's, and the sound joins in, in step, if
// the context starts later.
//
// decode() rejects with MusicError: kind 'no-web-audio' (the engine has no Web Audio) or
// 'undecodable' (the engine cannot decode the file). Nothing else here throws.

const AudioContextClass = window.AudioContext ?? window.webkitAudioContext;

export class MusicError extends Error {
  constructor(kind, detail) {
    super(`${kind}: ${detail}`);
    this.kind = kind;
  }
}

export class Music {
  #context = null;
  #buffer = null;
  #source = null;
  #offset = 0;     // seconds into the music where the current source started (or where it paused)
  #startedAt = 0;  // the context's time at that start
  #silentSince = null;  // the page's time (ms) at that start while the context does not run
  #gain = null;  // between every source and the output: the volume, 0 while muted
  #volume = 1;
  #muted = false;

  async decode(bytes) {
    if (!AudioContextClass) throw new MusicError('no-web-audio', 'the engine has no AudioContext');
    this.#context = new AudioContextClass();
    this.#gain = this.#context.createGain();
    this.#gain.connect(this.#context.destination);
    this.#applyGain();
    this.#buffer = await new Promise((resolve, reject) => {
      const fail = (error) => reject(new MusicError('undecodable', String(error ?? 'no reason given')));
      // Older WebKit knows only the callback form; the others also return a promise.
      const decoding = this.#context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
                                                     resolve, fail);
      decoding?.catch?.(fail);
    });
  }

  // The length in whole milliseconds, floored.
  get lengthMs() {
    return Math.floor(this.#buffer.duration * 1000);
  }

  get playing() {
    return this.#source !== null;
  }

  // Whether it is heard: false while it plays silent.
  get audible() {
    return this.#context?.state === 'running';
  }

  // The volume (0 to 1) and the mute change only the gain: the source and its clock go on as they
  // were, so the music stays in step with the frames whatever is heard.
  get volume() {
    return this.#volume;
  }

  set volume(value) {
    this.#volume = Math.min(Math.max(value, 0), 1);
    this.#applyGain();
  }

  get muted() {
    return this.#muted;
  }

  set muted(value) {
    this.#muted = Boolean(value);
    this.#applyGain();
  }

  // The gain the audio graph applies now (what the listener hears of the music).
  get gain() {
    return this.#gain ? this.#gain.gain.value : 0;
  }

  // Lets a context the engine held back until a gesture start: call it from the user's gesture.
  wake() {
    if (this.#context && this.#context.state === 'suspended') this.#context.resume().catch(() => {});
  }

  // Where the listener is, in seconds: the output's latency is not heard yet. Never past the end.
  get seconds() {
    if (!this.#source) return this.#offset;
    let elapsed;
    if (this.#silentSince !== null) {
      elapsed = (performance.now() - this.#silentSince) / 1000;
    } else {
      const context = this.#context;
      elapsed = context.currentTime - (context.outputLatency || context.baseLatency || 0) - this.#startedAt;
    }
    return Math.min(this.#offset + Math.max(0, elapsed), this.#buffer.duration);
  }

  // Plays from SECONDS on. The first call must come from the user's gesture (the autoplay rules).
  play(seconds) {
    this.#stopSource();
    const context = this.#context;
    const running = context.state === 'running';
    if (!running) {
      context.onstatechange = () => {
        // Late, but in step: from where the silent clock has got to.
        if (context.state === 'running' && this.#source && this.#silentSince !== null) this.play(this.seconds);
      };
      context.resume().catch((error) => console.error('velkor: the music does not play:', error));
    }
    const source = context.createBufferSource();
    source.buffer = this.#buffer;
    source.connect(this.#gain);
    source.onended = () => {
      // Played to its end: heard or not quite yet, the music is over.
      if (this.#source !== source) return;
      this.#source = null;
      this.#offset = this.#buffer.duration;
    };
    this.#offset = Math.min(Math.max(seconds, 0), this.#buffer.duration);
    this.#startedAt = context.currentTime;
    this.#silentSince = running ? null : performance.now();
    source.start(0, this.#offset);
    this.#source = source;
  }

  // Stops where the listener is; seconds stays there.
  pause() {
    const at = this.seconds;
    this.#stopSource();
    this.#offset = at;
  }

  // Stops for good and gives the sound device back; seconds stays where the listener was.
  close() {
    this.pause();
    this.#context?.close().catch(() => {});
  }

  // Moves to SECONDS: playing on from there, or waiting there while paused.
  seek(seconds) {
    if (this.#source) this.play(seconds);
    else this.#offset = Math.min(Math.max(seconds, 0), this.#buffer.duration);
  }

  #applyGain() {
    if (this.#gain) this.#gain.gain.value = this.#muted ? 0 : this.#volume;
  }

  #stopSource() {
    const source = this.#source;
    this.#source = null;
    if (!source) return;
    source.onended = null;
    try {
      source.stop();
    } catch {
      // Already ended.
    }
    source.disconnect();
  }
}
