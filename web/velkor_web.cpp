// SPDX-License-Identifier: MIT
// The web build's entry points: the page's script (web/velkor.js) is the platform layer and calls
// these to draw frames through the same frame cycle as the program, into an in-memory back buffer.
// Nothing here fails; a layer that raises an error aborts the module, and the caller's call throws.
#include <emscripten/emscripten.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include <array>
#include <cstdint>

#include "frame/frame_cycle.h"
#include "frame/frame_export.h"
#include "frame/frame_timing.h"
#include "frame/memory_surface.h"
#include "frame/picture_fit.h"
#include "overlays/decimal_separator.h"
#include "overlays/music_position.h"
#include "raster/view_size.h"

namespace {

// The music's length and position as the page last reported them.
class TPagePlayer final : public TMusicPosition {
 public:
  void Set(int32_t LengthMs, int32_t PositionMs) {
    Length_ = LengthMs;
    Position_ = PositionMs;
  }
  int32_t Length() override { return Length_; }
  int32_t Position() override { return Position_; }

 private:
  int32_t Length_ = 0;
  int32_t Position_ = 0;
};

// One 00RRGGBB pixel as canvas data read as a little-endian word: opaque, R and B swapped.
constexpr uint32_t CanvasPixel(uint32_t Pixel) {
  return 0xFF000000u | (Pixel & 0xFFu) << 16 | (Pixel & 0xFF00u) | (Pixel >> 16 & 0xFFu);
}

TMemorySurface BackBuffer(ViewWidth, ViewHeight);
TPagePlayer Player;
std::array<uint32_t, ViewWidth * ViewHeight> Rgba;
std::array<uint32_t, ViewWidth * ViewHeight> RgbaScalar;
char HashText[17];
std::array<int32_t, 6> Fit;

// The back buffer as canvas image data, one pixel at a time and not vectorised: the conversion of
// the core without SIMD and the reference the SIMD one is tested and measured against.
void ConvertPixelByPixel(uint32_t* Out) {
  for (int32_t Y = 0; Y < ViewHeight; ++Y) {
    const uint32_t* Row = BackBuffer.Row(Y);
#pragma clang loop vectorize(disable)
    for (int32_t X = 0; X < ViewWidth; ++X) *Out++ = CanvasPixel(Row[X]);
  }
}

}  // namespace

// What the page calls: every function marked EMSCRIPTEN_KEEPALIVE is exported, and only those; the
// build names none of them.
extern "C" {

// The view's size and the frame rate: the page asks for them instead of keeping copies.
EMSCRIPTEN_KEEPALIVE int32_t VelkorViewWidth() { return ViewWidth; }
EMSCRIPTEN_KEEPALIVE int32_t VelkorViewHeight() { return ViewHeight; }
EMSCRIPTEN_KEEPALIVE int32_t VelkorFramesPerSecond() { return FramesPerSecond; }

// The music clock the capture tool draws frame Frame with (frame_timing.h), for the frame checks.
EMSCRIPTEN_KEEPALIVE int32_t VelkorFrameStartMs(int32_t Frame) { return static_cast<int32_t>(FrameStartMs(Frame)); }
EMSCRIPTEN_KEEPALIVE int32_t VelkorCapturePositionMs(int32_t Frame, int32_t LengthMs) {
  return static_cast<int32_t>(CapturePositionMs(Frame, LengthMs));
}

// The frame in which the demo ends for a music LengthMs long: the last frame a viewer can show.
EMSCRIPTEN_KEEPALIVE int32_t VelkorLastFrameForLength(int32_t LengthMs) {
  return static_cast<int32_t>(LastFrameForLength(LengthMs));
}

// Where a picture goes on an output by the program's own rule (picture_fit.h), which the page
// asks rather than keeping a copy: left, top, right, bottom (exclusive), the whole number it is first
// scaled by, and 1 where it is then smoothed down (sharp bilinear), 0 for blocks of pixels. Valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const int32_t* VelkorFitPicture(int32_t PictureWidth, int32_t PictureHeight, int32_t OutputWidth,
                                                     int32_t OutputHeight) {
  const TPictureFit Answer = FitPicture({PictureWidth, PictureHeight}, {OutputWidth, OutputHeight});
  const TRect& Box = Answer.Destination;
  const int32_t Smoothed = Answer.Filter == TScaleFilter::SharpBilinear ? 1 : 0;
  Fit = {Box.Left, Box.Top, Box.Right, Box.Bottom, Answer.Prescale, Smoothed};
  return Fit.data();
}

// What the music clock reads in the frames drawn from now on.
EMSCRIPTEN_KEEPALIVE void VelkorSetMusic(int32_t LengthMs, int32_t PositionMs) { Player.Set(LengthMs, PositionMs); }

// The countdown's decimal separator, from the browser's locale: "." or ",".
EMSCRIPTEN_KEEPALIVE void VelkorSetDecimalSeparator(char Separator) { SetDecimalSeparator(Separator); }

// Draws the next frame into the back buffer.
EMSCRIPTEN_KEEPALIVE void VelkorRenderFrame() { RenderFrame(BackBuffer, &Player); }

// Makes Frame (1 or more) the next frame VelkorRenderFrame draws, exactly as a run that drew every
// frame before it would (frame_cycle.h).
EMSCRIPTEN_KEEPALIVE void VelkorSeek(int32_t Frame) { SeekFrameCycle(Frame); }

// The number of the frame in the back buffer (0 before the first).
EMSCRIPTEN_KEEPALIVE int32_t VelkorFrameCount() { return LastRenderedFrame(); }

// The back buffer as canvas image data: R, G, B, 255 per pixel, rows top to bottom. Valid until the
// next call; only the frame that is presented needs converting. Wasm is little-endian: a pixel
// 00RRGGBB lies in memory as B, G, R, 0 and canvas data wants R, G, B, A. With SIMD one byte
// shuffle swaps R and B in four pixels at once, and an OR makes them opaque; the core for engines
// without SIMD converts one pixel at a time, to the same bytes.
EMSCRIPTEN_KEEPALIVE const uint32_t* VelkorFrameRGBA() {
  uint32_t* Out = Rgba.data();
#ifdef __wasm_simd128__
  static_assert(ViewWidth % 4 == 0, "rows are converted four pixels at a time");
  const v128_t Opaque = wasm_u32x4_splat(0xFF000000u);
  for (int32_t Y = 0; Y < ViewHeight; ++Y) {
    const uint32_t* Row = BackBuffer.Row(Y);
    for (int32_t X = 0; X < ViewWidth; X += 4, Out += 4) {
      const v128_t Quad = wasm_v128_load(Row + X);
      const v128_t Swapped = wasm_i8x16_shuffle(Quad, Quad, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
      wasm_v128_store(Out, wasm_v128_or(Swapped, Opaque));
    }
  }
#else
  ConvertPixelByPixel(Out);
#endif
  return Rgba.data();
}

// The same image data one pixel at a time, into a buffer of its own: the conversion the one above
// replaced, kept as the reference it is tested against and as the benchmark's "before". Not
// vectorised, so that it costs what it did when it was the page's.
EMSCRIPTEN_KEEPALIVE const uint32_t* VelkorFrameRGBAScalar() {
  ConvertPixelByPixel(RgbaScalar.data());
  return RgbaScalar.data();
}

// The back buffer's FNV-1a hash as the capture tool prints it: 16 lower-case hex digits.
EMSCRIPTEN_KEEPALIVE const char* VelkorFrameHash() {
  uint64_t Hash = FrameHash(BackBuffer);
  for (int Digit = 15; Digit >= 0; --Digit, Hash >>= 4) HashText[Digit] = "0123456789abcdef"[Hash & 15];
  HashText[16] = 0;
  return HashText;
}

}  // extern "C"
