// SPDX-License-Identifier: MIT
// Why the page holds the demo (holds.js), without a browser: a table of what happens to a demo
// that records what it is asked, and the two observers driven by stand-ins for the document and
// IntersectionObserver.
// Usage: node holds_test.mjs
import { createHolds, watchView, watchVisibility } from '../holds.js';
import { Report } from './checks.mjs';

// A demo that plays until ended, paused as asked; what it is asked goes to LOG.
function recordingDemo(log, paused) {
  const demo = {
    running: true,
    isPaused: paused,
    playing: () => demo.running,
    paused: () => demo.isPaused,
    pause() {
      log.push('pause');
      demo.isPaused = true;
    },
    play() {
      log.push('play');
      demo.isPaused = false;
    },
    reveal: () => log.push('reveal'),
  };
  return demo;
}

// Runs STEPS ("hold hidden", "release view", "start", "start paused", "listener pauses",
// "parent pauses", "end"): each step with what the demo was asked during it.
function run(steps) {
  const holds = createHolds();
  const log = [];
  let demo = null;
  const record = [];
  for (const step of steps) {
    const [verb, reason] = step.split(' ');
    log.length = 0;
    if (verb === 'hold') holds.hold(reason);
    else if (verb === 'release') holds.release(reason);
    else if (verb === 'start') holds.started(demo = recordingDemo(log, reason === 'paused'));
    else if (step === 'listener pauses') demo.isPaused = true;
    else if (step === 'parent pauses') {
      holds.keepPaused();
      demo.pause();
    } else if (verb === 'end') demo.running = false;
    else throw new Error(`no step "${step}"`);
    record.push(log.length > 0 ? `${step}: ${log.join(' ')}` : step);
  }
  return record.join(' | ');
}

const cases = [
  ['hidden while playing pauses and shows the controls; seen again it plays on',
    ['start', 'hold hidden', 'release hidden'], 'start | hold hidden: pause reveal | release hidden: play'],
  ["a listener's pause stands when the page is seen again",
    ['start', 'listener pauses', 'hold hidden', 'release hidden'], 'start | listener pauses | hold hidden: pause reveal | release hidden'],
  ['with two reasons it plays on only once both are gone',
    ['start', 'hold hidden', 'hold view', 'release hidden', 'release view'],
    'start | hold hidden: pause reveal | hold view | release hidden | release view: play'],
  ['the same reason twice is one hold, and a reason never held releases nothing',
    ['start', 'release view', 'hold hidden', 'hold hidden', 'release view', 'release hidden'],
    'start | release view | hold hidden: pause reveal | hold hidden | release view | release hidden: play'],
  ['held before it plays, it waits from its start and plays once seen',
    ['hold hidden', 'start', 'release hidden'], 'hold hidden | start: pause | release hidden: play'],
  ['held before it starts paused (on the last frame), it stays paused',
    ['hold view', 'start paused', 'release view'], 'hold view | start paused | release view'],
  ["the parent's pause while held stands when seen again",
    ['start', 'hold view', 'parent pauses', 'release view'], 'start | hold view: pause reveal | parent pauses: pause | release view'],
  ['ended while held, nothing plays when seen again',
    ['start', 'hold hidden', 'end', 'release hidden'], 'start | hold hidden: pause reveal | end | release hidden'],
  ['ended, a hold asks nothing of it', ['start', 'end', 'hold hidden', 'release hidden'], 'start | end | hold hidden | release hidden'],
  ['held again after playing on, it pauses again',
    ['start', 'hold view', 'release view', 'hold hidden', 'release hidden'],
    'start | hold view: pause reveal | release view: play | hold hidden: pause reveal | release hidden: play'],
];

const report = new Report();
for (const [name, steps, expected] of cases) {
  const record = run(steps);
  report.check(record === expected, `${name}: ${record}${record === expected ? '' : `, not ${expected}`}`);
}

// The page's visibility, as the engine reports it.
class StandInDocument extends EventTarget {
  constructor(visibilityState) {
    super();
    this.visibilityState = visibilityState;
  }

  show(visibilityState) {
    this.visibilityState = visibilityState;
    this.dispatchEvent(new Event('visibilitychange'));
  }
}

{
  const holds = createHolds();
  const page = new StandInDocument('hidden');
  watchVisibility(page, holds);
  const atLoad = holds.held;
  page.show('visible');
  const shown = holds.held;
  page.show('hidden');
  report.check(atLoad && !shown && holds.held, `hidden at load, the page is held (${atLoad}); shown, not (${shown}); hidden again, held (${holds.held})`);
}

{
  const holds = createHolds();
  const page = new StandInDocument('visible');
  watchVisibility(page, holds);
  const log = [];
  holds.started(recordingDemo(log, false));
  page.show('hidden');
  page.show('visible');
  report.check(log.join(' ') === 'pause reveal play', `visible at load, a tab in front pauses it and coming back plays on (${log.join(' ')})`);
}

{
  let observe = null;
  let observed = null;
  class StandInObserver {
    constructor(callback) {
      observe = callback;
    }

    observe(element) {
      observed = element;
    }
  }
  const holds = createHolds();
  const root = {};
  watchView(StandInObserver, root, holds);
  const log = [];
  holds.started(recordingDemo(log, false));
  observe([{ isIntersecting: false }]);
  const away = holds.held;
  observe([{ isIntersecting: true }]);
  report.check(observed === root && away && !holds.held && log.join(' ') === 'pause reveal play',
               `out of the parent's view it is held (${away}), back in view it plays on (${log.join(' ')})`);
}

process.exit(report.finish('holds'));
