// SPDX-License-Identifier: MIT
// The picture on the screen judged against the sharp rule, from a screenshot in device pixels:
// inside the picture's box every device pixel must be what scaling the frame up by a whole number
// with nearest pixels and then bilinearly down to the box gives (at a whole-number scale, the frame
// pixel itself, exactly); outside it the screen is black. The reference here is that definition
// sampled straight, pixel by pixel, not the page's code.
import { execFileSync } from 'node:child_process';

// A PNG as { width, height, rgb } (ImageMagick decodes it).
export function decodePng(png) {
  const ppm = execFileSync('convert', ['png:-', '-depth', '8', 'ppm:-'], { input: png, maxBuffer: 1 << 28 });
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString('latin1', 0, 64));
  return { width: Number(header[1]), height: Number(header[2]), rgb: ppm.subarray(header[0].length) };
}

// Where the picture's centre of device pixel X (of SIZE device pixels) samples the frame (WIDTH
// pixels) scaled up PRESCALE times: the two frame pixels either side and the weight of the second.
function sampling(x, size, width, prescale) {
  const wide = width * prescale;
  const u = ((x + 0.5) * wide) / size - 0.5;
  const first = Math.floor(u);
  const clamp = (i) => Math.min(Math.max(i, 0), wide - 1);
  return [Math.floor(clamp(first) / prescale), Math.floor(clamp(first + 1) / prescale), u - first];
}

// SCREEN and FRAME are { width, height, rgb }; BOX the picture's box on the screen in device
// pixels. Returns the largest difference from the reference in any channel inside the box (where
// it is not whole), whether the scale is whole, how many pixels differ at all, and how many device
// pixels outside the box are not black.
export function judgePicture(screen, frame, box) {
  const whole = box.width % frame.width === 0 && box.height === (box.width / frame.width) * frame.height;
  const prescale = whole ? box.width / frame.width : Math.ceil(Math.max(box.width / frame.width, box.height / frame.height));
  const columns = Array.from({ length: box.width }, (_, x) => sampling(x, box.width, frame.width, prescale));
  const rows = Array.from({ length: box.height }, (_, y) => sampling(y, box.height, frame.height, prescale));
  const framePixel = (x, y, channel) => frame.rgb[(y * frame.width + x) * 3 + channel];
  let worst = 0;
  let differing = 0;
  let barsLit = 0;
  for (let y = 0; y < screen.height; ++y) {
    for (let x = 0; x < screen.width; ++x) {
      const at = (y * screen.width + x) * 3;
      const inside = x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
      if (!inside) {
        barsLit += screen.rgb[at] + screen.rgb[at + 1] + screen.rgb[at + 2] !== 0;
        continue;
      }
      const [x0, x1, tx] = columns[x - box.left];
      const [y0, y1, ty] = rows[y - box.top];
      let differs = false;
      for (let channel = 0; channel < 3; ++channel) {
        const top = framePixel(x0, y0, channel) * (1 - tx) + framePixel(x1, y0, channel) * tx;
        const bottom = framePixel(x0, y1, channel) * (1 - tx) + framePixel(x1, y1, channel) * tx;
        const difference = Math.abs(screen.rgb[at + channel] - (top * (1 - ty) + bottom * ty));
        worst = Math.max(worst, difference);
        differs ||= difference >= 0.5;
      }
      differing += differs;
    }
  }
  return { whole, prescale, worst, differing, barsLit };
}
