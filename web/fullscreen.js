// SPDX-License-Identifier: MIT
// The element Fullscreen API under its standard name or, where only that exists, its WebKit name.
// An engine without it (an iPhone's browser has none) or one that refuses the request answers
// false, and the caller plays in the page instead; nothing here throws.

export function fullscreenElement() {
  return document.fullscreenElement ?? document.webkitFullscreenElement ?? null;
}

// Resolves true once ELEMENT is on its way to full screen, false when that cannot be had. Call it
// from the user's gesture, which the engines demand.
export async function enterFullscreen(element) {
  try {
    if (element.requestFullscreen) {
      await element.requestFullscreen({ navigationUI: 'hide' });
      return true;
    }
    if (element.webkitRequestFullscreen) {
      // The prefixed call returns nothing; a refusal shows only as no change.
      element.webkitRequestFullscreen();
      return true;
    }
  } catch (error) {
    console.info('velkor: full screen was refused:', error);
  }
  return false;
}

export function exitFullscreen() {
  if (!fullscreenElement()) return;
  try {
    const leaving = document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen?.();
    leaving?.catch?.(() => {});
  } catch {
    // Already on its way out.
  }
}

// HANDLER runs whenever the page enters or leaves full screen. Engines with both names fire both
// events, so HANDLER must not mind a second call.
export function onFullscreenChange(handler) {
  document.addEventListener('fullscreenchange', handler);
  document.addEventListener('webkitfullscreenchange', handler);
}

export function fullscreenAvailable() {
  const root = document.documentElement;
  const enabled = document.fullscreenEnabled ?? document.webkitFullscreenEnabled ?? false;
  return enabled && Boolean(root.requestFullscreen || root.webkitRequestFullscreen);
}
