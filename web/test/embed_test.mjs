// SPDX-License-Identifier: MIT
// The embed in the three engine families: the example parent page (embed_example.html) served from
// one loopback origin embeds the player from another and drives it by the postMessage API. The
// poster shows its frame exactly; play, pause and seek answer with their events in order, and after
// a seek the frame is the capture tool's; malformed messages change nothing and are each answered by
// one error event, messages from another window are ignored; mute and volume set the audio graph's
// gain with the frames in step, and survive a reload; out of the parent's view and hidden the player
// pauses and goes on where it was; the parent's own keys never reach it; pagehide ends it; a loop of
// a short tune draws its second pass as the first.
// Usage: node embed_test.mjs PARENT_BASE PLAYER_BASE CAPTURE_BINARY E2E_TOOL SITE_DIR
// Both bases serve the same folder, which holds the site as full/ (the whole tune) and short/ (a
// tune of 1.5 s).
import { loadCore } from '../node_core.mjs';
import { NativeFrames, Report, readCanvas, sample, sleep, waitFor } from './checks.mjs';
import { inEngine, openChromium, openFirefox, openWebKit } from './engines.mjs';

const [parentBase, playerBase, capture, tool, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node embed_test.mjs PARENT_BASE PLAYER_BASE CAPTURE_BINARY E2E_TOOL SITE_DIR');
  process.exit(2);
}
const core = await loadCore(site);
const framesPerSecond = core._VelkorFramesPerSecond();
const report = new Report();
const native = new NativeFrames(capture, tool, core);

const parentOf = (folder, query) =>
  `${parentBase}/${folder}/embed_example.html?player=${encodeURIComponent(`${playerBase}/${folder}/index.html?embed${query}`)}`;

// The parent's events (names, or whole with WHOLE) from index FROM on.
const eventsFrom = (page, from = 0, whole = false) => page.evaluate(([start, all]) =>
  window.velkorEmbed.events.slice(start).map((event) => (all ? event : event.event)), [from, whole]);
const eventCount = (page) => page.evaluate(() => window.velkorEmbed.events.length);
const send = (page, message) => page.evaluate((m) => window.velkorEmbed.send(m), message);

// Waits for the event NAME at index FROM or later; resolves with it.
async function waitForEvent(page, name, from, timeout = 15000) {
  await waitFor(page, `the event "${name}"`, ([wanted, start]) =>
    window.velkorEmbed.events.slice(start).some((event) => event.event === wanted), [name, from], timeout);
  return (await eventsFrom(page, from, true)).find((event) => event.event === name);
}

// The player's state as it answers getState.
async function stateOf(page) {
  const from = await eventCount(page);
  await send(page, { command: 'getState' });
  return waitForEvent(page, 'state', from);
}

const inPlayer = (page) => page.inFrame;

async function posterAndCommands(page, lastFrame) {
  const label = `${page.name}, embed`;
  await page.goto(parentOf('full', '&frame=600'));
  const ready = await waitForEvent(page, 'ready', 0, 30000);
  report.check(ready.frames === lastFrame, `${label}: ready, with ${ready.frames} frames in all`);
  const player = inPlayer(page);
  await native.exact(player, report, `${label}, the poster of &frame=600`, 600);
  const poster = await player.evaluate(() => {
    const button = document.getElementById('poster-play');
    const box = button.getBoundingClientRect();
    // In the Tab order: a button, neither disabled nor taken out of it.
    return { state: window.velkor.state, label: button.getAttribute('aria-label'), focused: button.tabIndex >= 0 && !button.disabled,
             width: box.width, height: box.height };
  });
  report.check(poster.state === 'poster' && poster.label === 'Play' && poster.focused && poster.width >= 44 && poster.height >= 44,
               `${label}: the poster's play button is labelled, in the Tab order and ${poster.width} x ${poster.height}`);

  await send(page, { command: 'play' });
  await waitFor(player, 'frames after play', () => window.velkor.frame > 660);
  const playedFrom = await eventCount(page);
  await sleep(2000);
  const frameEvents = (await eventsFrom(page, playedFrom)).filter((name) => name === 'frame').length;
  report.check(frameEvents >= 4 && frameEvents <= 9, `${label}: ${frameEvents} frame events in 2 s of play (at most four a second)`);
  await send(page, { command: 'pause' });
  await waitForEvent(page, 'pause', playedFrom);
  const paused = await player.evaluate(() => window.velkor.frame);
  await native.exact(player, report, `${label}, paused`, paused);
  await send(page, { command: 'seek', frame: 1800 });
  await waitForEvent(page, 'seeked', playedFrom);
  await native.exact(player, report, `${label}, after seek 1800`, 1800);
  const order = (await eventsFrom(page)).filter((name) => name !== 'frame' && name !== 'state');
  report.check(order.join(' ') === 'ready play pause seeked', `${label}: the events came in order (${order.join(' ')})`);
  const state = await stateOf(page);
  report.check(state.frame === 1800 && state.paused === true && state.frames === lastFrame && state.loop === false,
               `${label}: getState answers ${JSON.stringify(state)}`);
  return state;
}

// Each must change nothing and be answered by exactly one error event that names what was wrong.
const Malformed = [
  ['a string', 'play', 'string'],
  ['null', null, 'null'],
  ['an array', [1, 2], 'array'],
  ['no version', { command: 'pause' }, 'velkor'],
  ['another version', { velkor: 2, command: 'pause' }, 'velkor'],
  ['an unknown command', { velkor: 1, command: 'dance' }, 'dance'],
  ['a negative frame', { velkor: 1, command: 'seek', frame: -5 }, 'seek'],
  ['frame 0', { velkor: 1, command: 'seek', frame: 0 }, 'seek'],
  ['a fractional frame', { velkor: 1, command: 'seek', frame: 1.5 }, 'seek'],
  ['a frame past the end', { velkor: 1, command: 'seek', frame: 'PAST' }, 'seek'],
  ['a 400-digit number', { velkor: 1, command: 'seek', frame: 'DIGITS' }, 'seek'],
  ['a 400-digit string', { velkor: 1, command: 'seek', frame: '9'.repeat(400) }, 'seek'],
  ['no frame', { velkor: 1, command: 'seek' }, 'seek'],
  ['a volume above 1', { velkor: 1, command: 'setVolume', volume: 2 }, 'setVolume'],
  ['a volume of NaN', { velkor: 1, command: 'setVolume', volume: 'NAN' }, 'setVolume'],
];

async function malformed(page, lastFrame, before) {
  const label = `${page.name}, embed`;
  const player = inPlayer(page);
  await player.evaluate(() => {
    window.seenErrors = [];
    window.addEventListener('error', (event) => window.seenErrors.push(String(event.message)));
  });
  for (const [name, message, named] of Malformed) {
    const from = await eventCount(page);
    // Sent as they are, not through the example's send(), which adds the version.
    await page.evaluate(([raw, last]) => {
      let sent = raw;
      if (raw && raw.frame === 'PAST') sent = { ...raw, frame: last + 1 };
      if (raw && raw.frame === 'DIGITS') sent = { ...raw, frame: Number('9'.repeat(400)) };
      if (raw && raw.volume === 'NAN') sent = { ...raw, volume: NaN };
      window.velkorEmbed.player.contentWindow.postMessage(sent, window.velkorEmbed.origin);
    }, [message, lastFrame]);
    const error = await waitForEvent(page, 'error', from);
    const state = await stateOf(page);
    const events = (await eventsFrom(page, from)).filter((event) => event !== 'frame');
    report.check(events.join(' ') === 'error state' && error.message.includes(named) &&
                 JSON.stringify(state) === JSON.stringify(before),
                 `${label}, ${name}: one error ("${error.message}"), nothing changed (${events.join(' ')})`);
  }
  const errors = await player.evaluate(() => window.seenErrors);
  report.check(errors.length === 0, `${label}: nothing thrown in the player (${errors.join('; ') || 'none'})`);

  // From a window beside the parent (a frame of its own origin): ignored, no answer.
  const from = await eventCount(page);
  await page.evaluate(() => {
    const other = document.createElement('iframe');
    other.srcdoc = '<p>another window</p>';
    document.body.append(other);
    return new Promise((resolve) => other.addEventListener('load', () => {
      other.contentWindow.eval('parent.document.getElementById("player").contentWindow.postMessage({ velkor: 1, command: "play" }, "*")');
      resolve();
    }));
  });
  await sleep(500);
  const state = await stateOf(page);
  const events = await eventsFrom(page, from);
  report.check(events.join(' ') === 'state' && state.paused, `${label}: a play from another window is ignored (${events.join(' ')})`);
}

async function sound(page) {
  const label = `${page.name}, embed`;
  const player = inPlayer(page);
  await send(page, { command: 'play' });
  await send(page, { command: 'setVolume', volume: 0.5 });
  await waitFor(player, 'the volume', () => window.velkor.musicGain === 0.5);
  await send(page, { command: 'mute' });
  await waitFor(player, 'the mute', () => window.velkor.muted);
  const before = await sample(player);
  await sleep(1500);
  const after = await sample(player);
  const gain = await player.evaluate(() => window.velkor.musicGain);
  const [frames, scheduled] = [after.frame - before.frame, after.dueBy - before.dueBy];
  report.check(gain === 0 && Math.abs(frames - scheduled * framesPerSecond) <= 2 && Math.abs(after.music - before.music - (after.now - before.now)) <= 0.1,
               `${label}: muted, the gain is ${gain}; ${frames} frames in ${scheduled.toFixed(3)} s, the music on by ` +
               `${(after.music - before.music).toFixed(3)} s in ${(after.now - before.now).toFixed(3)} s`);
  await send(page, { command: 'unmute' });
  await waitFor(player, 'the unmute', () => window.velkor.musicGain === 0.5);
  await send(page, { command: 'setVolume', volume: 0.25 });
  await send(page, { command: 'mute' });
  await waitFor(player, 'the mute', () => window.velkor.muted);
  // A reload of the player alone: the parent and its origin stay.
  const from = await eventCount(page);
  await page.evaluate(() => {
    const { player: frame } = window.velkorEmbed;
    frame.src = frame.src;
  });
  await waitForEvent(page, 'ready', from, 30000);
  const state = await stateOf(page);
  const gainAfter = await player.evaluate(() => window.velkor.musicGain);
  report.check(state.muted === true && state.volume === 0.25 && gainAfter === 0,
               `${label}: after a reload still muted at volume ${state.volume} (gain ${gainAfter})`);
  await send(page, { command: 'unmute' });

  // The address's mute is for that visit: a volume set meanwhile is remembered, that mute is not.
  await page.goto(parentOf('full', '&muted'));
  await waitForEvent(page, 'ready', 0, 30000);
  const during = await stateOf(page);
  await send(page, { command: 'setVolume', volume: 0.75 });
  await waitFor(player, 'the volume', () => window.velkor.volume === 0.75);
  await page.goto(parentOf('full', ''));
  await waitForEvent(page, 'ready', 0, 30000);
  const next = await stateOf(page);
  report.check(during.muted && !next.muted && next.volume === 0.75,
               `${label}: &muted mutes that visit only (then ${next.muted ? 'muted' : 'unmuted'}, the volume ${next.volume} kept)`);
  await send(page, { command: 'setVolume', volume: 1 });
}

async function pauses(page) {
  const label = `${page.name}, embed`;
  const player = inPlayer(page);
  let from = await eventCount(page);
  await send(page, { command: 'play' });
  await waitFor(player, 'frames', () => window.velkor.state === 'playing' && window.velkor.frame > 120);
  // The parent's own keys, with its frame field focused, stay the parent's.
  await page.evaluate(() => document.getElementById('frame').focus());
  for (const key of ['k', 'm', 'Space', '.', 'Home']) await page.press(key);
  const keyed = await player.evaluate(() => ({ paused: window.velkor.paused, muted: window.velkor.muted }));
  report.check(!keyed.paused && !keyed.muted, `${label}: keys pressed in the parent do not reach the player (${JSON.stringify(keyed)})`);

  // Out of the parent's view.
  await page.evaluate(() => {
    document.body.style.paddingBottom = '4000px';
    window.scrollTo(0, 3000);
  });
  await waitForEvent(page, 'pause', from);
  const away = await player.evaluate(() => window.velkor.frame);
  await sleep(500);
  const still = await player.evaluate(() => window.velkor.frame);
  from = await eventCount(page);
  await page.evaluate(() => window.scrollTo(0, 0));
  await waitForEvent(page, 'play', from);
  await waitFor(player, 'frames again', (frame) => window.velkor.frame > frame + 30, away);
  report.check(still === away, `${label}: scrolled out of view it paused at frame ${away} and held; back in view it plays on`);

  // Hidden, as another tab in front makes it.
  const hidden = await player.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return { frame: window.velkor.frame, paused: window.velkor.paused, music: window.velkor.musicSeconds,
             playing: window.velkor.musicPlaying };
  });
  await sleep(500);
  const shown = await player.evaluate(() => {
    const held = { frame: window.velkor.frame, music: window.velkor.musicSeconds };
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
    return { held, paused: window.velkor.paused, music: window.velkor.musicSeconds, playing: window.velkor.musicPlaying };
  });
  const frameStart = core._VelkorFrameStartMs(hidden.frame) / 1000;
  report.check(hidden.paused && !hidden.playing && shown.held.frame === hidden.frame && shown.held.music === hidden.music &&
               Math.abs(hidden.music - frameStart) < 1e-6 && !shown.paused && shown.playing &&
               Math.abs(shown.music - frameStart) < 0.05,
               `${label}: hidden, it paused at frame ${hidden.frame} with the music at ${hidden.music.toFixed(3)} s ` +
               `(the frame's time ${frameStart.toFixed(3)} s); shown, it goes on from ${shown.music.toFixed(3)} s`);
  await native.compare(player, report, `${label}, after being hidden`);

  from = await eventCount(page);
  const ended = await player.evaluate(() => {
    window.dispatchEvent(new Event('pagehide'));
    return window.velkor.state;
  });
  await waitForEvent(page, 'ended', from);
  report.check(ended === 'ended', `${label}: pagehide ends it (${ended})`);
}

// The short tune looped: the first frames of each pass as shown (those the engine presents) are
// the native ones, and the second pass's as the first's.
async function loop(page) {
  const label = `${page.name}, loop`;
  await page.goto('about:blank');
  await page.goto(parentOf('short', '&loop'));
  await waitForEvent(page, 'ready', 0, 30000);
  const player = inPlayer(page);
  // As frames are shown, the first sixty of each pass get a quick digest of their pixels, and the
  // first four shown of each pass keep the pixels themselves, for the native comparison: anything
  // slower makes the engine show fewer. (An engine may show every other frame, the odd ones in one
  // pass and the even ones in the next.)
  await player.evaluate(() => {
    const canvas = document.getElementById('frame');
    const context = canvas.getContext('2d');
    window.savedFrames = [];
    const kept = [0, 0, 0];
    new MutationObserver(() => {
      const { frame, passes: pass, length, position } = window.velkor;
      // The pass is counted when it starts, while the last frame of the one before is still shown:
      // the second pass has gone far enough once, after a frame of its first sixty, one past them is.
      if (pass === 2 && (frame <= 60 || window.secondPassShown)) window.secondPassShown = frame;
      if (frame > 60 || pass < 1 || pass > 2) return;
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const words = new Uint32Array(pixels.buffer);
      let digest = 0x811c9dc5;
      for (let i = 0; i < words.length; ++i) digest = Math.imul(digest ^ words[i], 0x01000193) >>> 0;
      const keep = kept[pass] < 4;
      kept[pass] += keep;
      window.savedFrames.push({ pass, frame, length, position, digest, pixels: keep ? pixels : null });
    }).observe(document.body, { attributes: true, attributeFilter: ['data-frame'] });
  });
  await send(page, { command: 'play' });
  await waitFor(player, 'the second pass', () => window.secondPassShown > 61, null, 20000);
  const state = await stateOf(page);
  const digests = await player.evaluate(() => window.savedFrames.map(({ pixels, ...frame }) => ({ ...frame, kept: pixels !== null })));
  const pass = (n) => digests.filter((frame) => frame.pass === n);
  // A frame is the same in both passes where its music clock is (the countdown reads it).
  const twin = (second, first) => first.frame === second.frame && first.position === second.position;
  const common = pass(2).filter((second) => pass(1).some((first) => twin(second, first) && first.digest === second.digest));
  const differing = pass(2).filter((second) => pass(1).some((first) => twin(second, first) && first.digest !== second.digest));
  // Those kept are the capture tool's frames with their music clocks.
  let same = differing.length === 0 && pass(1).length > 0 && pass(2)[0]?.frame <= 4;
  for (const [index, frame] of digests.entries()) {
    if (!frame.kept) continue;
    const seen = await player.evaluate(readCanvas, index);
    same &&= native.hashOf(seen.rgb) === native.hash(seen.frame, seen.length, seen.position);
  }
  report.check(same && state.loop === true && (await eventsFrom(page)).every((event) => event !== 'ended'),
               `${label}: the second pass from frame ${pass(2)[0]?.frame}; frames ${digests.filter((frame) => frame.kept)
                 .map((frame) => `${frame.pass}:${frame.frame}`).join(' ')} (pass:frame) the native ones; frames ` +
               `${common.map((frame) => frame.frame).join(' ') || 'none'} shown in both passes with the same clock the same` +
               `${differing.length ? `, not ${differing.map((frame) => frame.frame).join(' ')}` : ''}; it never ended`);
}

// VELKOR_ENGINES (Chromium,Firefox,WebKit) limits the run to some of them.
function engine(open) {
  return inEngine(open, report, async (page) => {
    // The number of frames as the player counts them for its tune, from its first ready.
    await page.goto(parentOf('full', ''));
    const { frames } = await waitForEvent(page, 'ready', 0, 30000);
    const state = await posterAndCommands(page, frames);
    await malformed(page, frames, state);
    await sound(page);
    await pauses(page);
    await loop(page);
  });
}

try {
  await engine(openChromium);
  await engine(openFirefox);
  await engine(openWebKit);
} finally {
  native.dispose();
}
process.exit(report.finish('embed'));
