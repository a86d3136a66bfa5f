// SPDX-License-Identifier: MIT
// What the user is told when the demo cannot start (the details go to the console), and the one
// place on the page that tells it.

export const Messages = {
  noWebAssembly: 'This browser cannot run the demo: it has no WebAssembly.',
  coreFailed: 'This browser cannot run the demo: its WebAssembly core did not start.',
  noMusic: "I can't find my music :(",
  noWebAudio: "This browser cannot play the demo's music: it has no Web Audio.",
  undecodable: "The demo's music cannot be played: this browser could not decode it.",
};

// Hides everything in HIDDEN (elements) and shows TEXT in MESSAGE instead.
export function showMessage(message, hidden, text) {
  for (const element of hidden) element.hidden = true;
  message.textContent = text;
  message.hidden = false;
}
