// SPDX-License-Identifier: MIT
// Why the page holds the demo by itself: hidden (another tab in front, a minimised window) or, as
// an embed, out of the parent's view. It pauses while any reason is left and plays on once none
// is, if it played when the first came; a pause of the listener's or the parent's stays a pause.
// The page's own observers report the reasons; nothing here touches the page itself.

export function createHolds() {
  const reasons = new Set();
  // What is held once it plays: { playing(), paused(), pause(), play(), reveal() } (session.js).
  let demo = null;
  let playOnRelease = false;

  return {
    get held() {
      return reasons.size > 0;
    },

    hold(reason) {
      if (reasons.has(reason)) return;
      reasons.add(reason);
      if (reasons.size === 1 && demo?.playing()) {
        playOnRelease = !demo.paused();
        demo.pause();
        // Seen again, the controls show the pause.
        demo.reveal();
      }
    },

    release(reason) {
      if (!reasons.delete(reason) || reasons.size > 0) return;
      if (playOnRelease && demo?.playing()) demo.play();
      playOnRelease = false;
    },

    // RUN, the demo as above, has started. Started where it is not seen (an autoplay out of view,
    // in a tab behind), it waits there.
    started(run) {
      demo = run;
      if (reasons.size > 0 && !demo.paused()) {
        playOnRelease = true;
        demo.pause();
      }
    },

    // A pause asked for while held (the parent's) stands when the page is seen again.
    keepPaused() {
      playOnRelease = false;
    },
  };
}

// Holds HOLDS while DOCUMENT is hidden, from now on.
export function watchVisibility(document, holds) {
  const follow = () => {
    if (document.visibilityState === 'hidden') holds.hold('hidden');
    else holds.release('hidden');
  };
  follow();
  document.addEventListener('visibilitychange', follow);
}

// Holds HOLDS while ELEMENT is out of view, as OBSERVER (IntersectionObserver) sees it.
export function watchView(Observer, element, holds) {
  new Observer(([entry]) => {
    if (entry.isIntersecting) holds.release('out of view');
    else holds.hold('out of view');
  }).observe(element);
}
