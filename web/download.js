// SPDX-License-Identifier: MIT
// The page's downloads (the core and the music), counted together into one progress display: a
// bar and its text while every size is known, "Loading" and a busy bar while one is not.

// BAR is a <progress>, TEXT the element that says how far it is.
export function createDownloads(bar, text) {
  // Bytes received and expected of each download; a total of 0 is not known (yet).
  const downloads = [];

  function show() {
    const received = downloads.reduce((sum, download) => sum + download.received, 0);
    const total = downloads.reduce((sum, download) => sum + download.total, 0);
    if (downloads.some((download) => download.total === 0) || total === 0) {
      bar.removeAttribute('value');
      text.textContent = 'Loading';
      return;
    }
    // A compressed transfer can deliver more bytes than its Content-Length announced.
    const fraction = Math.min(received / total, 1);
    bar.max = 1;
    bar.value = fraction;
    text.textContent = `Loading ${Math.floor(fraction * 100)}%`;
  }

  // The bytes of a file, counted into the progress as they arrive; rejects when it cannot be had.
  async function download(url) {
    const entry = { received: 0, total: 0 };
    downloads.push(entry);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    entry.total = Number(response.headers.get('Content-Length')) || 0;
    show();
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      entry.received += value.length;
      show();
    }
    const bytes = new Uint8Array(entry.received);
    let offset = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes;
  }

  return { show, download };
}
