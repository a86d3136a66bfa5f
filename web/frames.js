// SPDX-License-Identifier: MIT
// The core's frames on the page: each is drawn by the core with a music clock, put on the frame
// canvas (800 x 600, the exact frame, which the tests and the saved PNG read) and shown through
// the picture. STATUS (window.velkor) records the frame and its music clock.

// The user's decimal separator, as the browser formats numbers for them.
function decimalSeparator() {
  const part = new Intl.NumberFormat().formatToParts(0.5).find((p) => p.type === 'decimal');
  return part && part.value === ',' ? ',' : '.';
}

// CORE is the loaded core, MUSIC the page's Music, FRAME the frame canvas (sized here to the view),
// PICTURE what shows it, PRESENTED a callback after each new frame on the canvas.
export function createFrames({ core, music, frame, picture, status, presented }) {
  core._VelkorSetDecimalSeparator(decimalSeparator().charCodeAt(0));
  const size = { width: core._VelkorViewWidth(), height: core._VelkorViewHeight() };
  frame.width = size.width;
  frame.height = size.height;
  const context = frame.getContext('2d', { alpha: false });
  const image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._VelkorFrameRGBA(), frame.width * frame.height * 4),
                              frame.width, frame.height);
  // Whether the frame on the canvas was drawn with its own music time, as the capture tool draws it.
  let exact = false;

  // The music clock in whole milliseconds, floored, as the player reports it; at the end the
  // position is the length.
  function readMusic() {
    const length = music.lengthMs;
    return [length, Math.min(Math.floor(music.seconds * 1000), length)];
  }

  // Draws the core's next frame with the music clock given.
  function renderNext(length, position) {
    status.length = length;
    status.position = position;
    core._VelkorSetMusic(length, position);
    core._VelkorRenderFrame();
  }

  function present() {
    core._VelkorFrameRGBA();
    context.putImageData(image, 0, 0);
    picture.draw();
    status.frame = core._VelkorFrameCount();
    document.body.dataset.frame = String(status.frame);
    presented();
  }

  return {
    size,
    readMusic,
    get exact() { return exact; },
    next: () => core._VelkorFrameCount() + 1,
    lastFrame: () => core._VelkorLastFrameForLength(music.lengthMs),
    frameSeconds: (number) => core._VelkorFrameStartMs(number) / 1000,

    // Draws the next frame with the music's clock now; present() shows the last one drawn.
    renderWithMusic() {
      renderNext(...readMusic());
      exact = false;
    },
    present,

    // Shows frame NUMBER exactly as the capture tool draws it, its countdown from its own music
    // time: the simulation is moved there (restarted from frame 1 when it lies behind) and the
    // frame drawn.
    show(number) {
      core._VelkorSeek(number);
      renderNext(music.lengthMs, core._VelkorCapturePositionMs(number, music.lengthMs));
      present();
      exact = true;
    },

    // Back to the cycle's beginning: frame 1 is the next drawn, exactly as after loading.
    restart() {
      core._VelkorSeek(1);
      exact = false;
    },

    // Black, once the demo has ended.
    clear() {
      context.fillStyle = '#000';
      context.fillRect(0, 0, frame.width, frame.height);
      picture.draw();
    },
  };
}
