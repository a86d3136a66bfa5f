// SPDX-License-Identifier: MIT
// How the frame is shown at any window size and device scale, by the rule the program's full
// screen follows: the largest picture of the frame's shape that the window holds, in device
// pixels, centred on black. At a whole-number scale every frame pixel is an exact square of device
// pixels; at any other scale the frame is scaled up by the next whole number with nearest pixels,
// then smoothly down to the picture's size ("sharp bilinear"): every frame pixel is the same size
// and an edge is soft over at most one device pixel. The shown canvas holds exactly the device
// pixels it covers, so the browser only copies it; the frame itself stays on its own canvas.

// Where a PICTURE (width, height) goes on an OUTPUT (width, height) by the rule's one home, the
// core's FitPicture (frame/picture_fit.h), asked of CORE: { left, top, width, height } on the
// output, the whole number it is first scaled by, and whether it is then smoothed.
export function fitPicture(core, picture, output) {
  const answer = new Int32Array(core.HEAPU8.buffer, core._VelkorFitPicture(picture.width, picture.height, output.width, output.height), 6);
  const [left, top, right, bottom, prescale, smooth] = answer;
  return { left, top, width: right - left, height: bottom - top, prescale, smooth: smooth === 1 };
}

// Shows what FRAME (a canvas holding the frame) holds on VIEW (the canvas the user sees, laid over
// the whole window), fitted to it: from the first fit() on, again whenever the canvas changes size
// in device pixels, when FITTED(box) is told the picture's new box in CSS pixels. draw() after every
// change of the frame. VIEW's data-picture gives the picture's box in device pixels ("left top
// width height"). CORE is the loaded core, which knows the rule.
export function createPicture(view, frame, core, fitted) {
  const context = view.getContext('2d', { alpha: false });
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d', { alpha: false });
  // The canvas's size in device pixels as the engine lays it out, where it says, and the picture's
  // place on it.
  let laidOut = null;
  let fit = null;

  // The CSS size times the pixel ratio, unless the engine's own count (exact where that product is
  // not whole) is within a pixel of it: an emulated pixel ratio is not always in the engine's count.
  function outputSize(ratio) {
    const size = { width: Math.round(view.clientWidth * ratio), height: Math.round(view.clientHeight * ratio) };
    const near = laidOut && Math.abs(laidOut.width - size.width) <= 1 && Math.abs(laidOut.height - size.height) <= 1;
    return near ? laidOut : size;
  }

  const picture = {
    fit() {
      const ratio = window.devicePixelRatio || 1;
      const size = outputSize(ratio);
      fit = fitPicture(core, { width: frame.width, height: frame.height }, size);
      // A new size clears the canvas to black, the bars included.
      view.width = size.width;
      view.height = size.height;
      prescaled.width = fit.smooth ? frame.width * fit.prescale : 0;
      prescaled.height = fit.smooth ? frame.height * fit.prescale : 0;
      // A canvas's size resets its context: the smoothing is set again with it.
      context.imageSmoothingEnabled = fit.smooth;
      context.imageSmoothingQuality = 'low';
      prescaledContext.imageSmoothingEnabled = false;
      view.dataset.picture = `${fit.left} ${fit.top} ${fit.width} ${fit.height}`;
      picture.draw();
      fitted({ left: fit.left / ratio, top: fit.top / ratio, width: fit.width / ratio, height: fit.height / ratio });
    },

    draw() {
      if (!fit) return;
      if (!fit.smooth) {
        context.drawImage(frame, fit.left, fit.top, fit.width, fit.height);
        return;
      }
      prescaledContext.drawImage(frame, 0, 0, prescaled.width, prescaled.height);
      context.drawImage(prescaled, fit.left, fit.top, fit.width, fit.height);
    },
  };

  // Window resizes, phone rotations, zoom, full screen and (where the engine reports the device
  // pixel box) a move to a screen of another density all change the canvas's size.
  const refit = () => {
    if (fit) picture.fit();
  };
  new ResizeObserver(([entry]) => {
    const box = entry.devicePixelContentBoxSize?.[0];
    laidOut = box ? { width: box.inlineSize, height: box.blockSize } : null;
    refit();
  }).observe(view, { box: 'devicePixelContentBoxSize' in ResizeObserverEntry.prototype ? 'device-pixel-content-box' : 'content-box' });
  const watchDensity = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      refit();
      watchDensity();
    }, { once: true });
  };
  watchDensity();
  return picture;
}
