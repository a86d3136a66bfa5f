// SPDX-License-Identifier: MIT
// The overlay layers: the two fractal thumbnails (the costliest layer), the straightforward
// escape-time loop they replace, measured in the same run, and one full overlay pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/bench_canvas.h"
#include "overlays/fractals.h"
#include "overlays/overlays.h"

namespace {

// The loop as first written: every pixel rebuilds its sample coordinates inside the pixel loop.
void PlainEscapeTime(bool Julia, int32_t X, int32_t Y, TPixel* Buffer, Extended Zoom, Extended CentreRe,
                     Extended CentreIm, Extended CRe, Extended CIm) {
  const int32_t Width = 64, Height = 48, N = 1, MaxIter = 15;
  const Extended Bailout = 4;
  const uint32_t F[3] = {Julia ? 64u : 37u, Julia ? 85u : 70u, Julia ? 103u : 105u};
  // Columns span twice Zoom: with Zoom 2, Step is 2 / 32 = 0.0625 and 64 columns cover 4.
  const Extended Step = Zoom / (Width / 2);  // NOLINT(bugprone-integer-division): Width div 2, as drawn
  Extended Im = CentreIm - Zoom * (static_cast<Extended>(Height) / Width);
  for (int32_t Row = 0; Row < Height; ++Row) {
    // Im moves on before its row is sampled, while Re moves on after its pixel, so the first row
    // lies one Step past the starting Im and the first column at the starting Re.
    Im = Im + Step;
    Extended Re = CentreRe - Zoom;
    TPixel* Pixel = PixelAddress(X, Y + Row, Buffer);
    for (int32_t Column = 0; Column < Width; ++Column) {
      // With N = 1 the half steps cancel and the last term is zero, so PX is Re, rounding aside;
      // PY likewise is Im.
      const Extended PX = Re - Step * 0.5 + Step / (2 * N) + (Step / (2 * N)) * 0;
      const Extended PY = Im - Step * 0.5 + Step / (2 * N) + (Step / (2 * N)) * 0;
      // A Julia sample is the starting Z with a fixed constant; a Mandelbrot sample is the
      // constant, with Z starting at zero.
      Extended ZR = Julia ? PX : 0, ZI = Julia ? PY : 0;
      const Extended CR = Julia ? CRe : PX, CI = Julia ? CIm : PY;
      int32_t J = 0;
      for (;;) {
        // R keeps the new real part aside because ZI still needs the old ZR.
        const Extended R = ZR * ZR - ZI * ZI + CR;
        ZI = (ZR * 2) * ZI + CI;
        ZR = R;
        ++J;
        // The negated comparison also ends the loop when the sum is NaN.
        if (J >= MaxIter || !(ZR * ZR + ZI * ZI <= Bailout)) break;
      }
      uint32_t Red = 0, Green = 0, Blue = 0;
      // Points that reach MaxIter stay black, even one that passes Bailout on that very step. For
      // Julia, J = 3 gives 192, 255 and 309 % 256 = 53.
      if (J < MaxIter) {
        Red = F[0] * J % 256, Green = F[1] * J % 256, Blue = F[2] * J % 256;
      }
      *Pixel++ = RGBPixel(static_cast<int32_t>(std::llrint(Red / Extended(1))),
                          static_cast<int32_t>(std::llrint(Green / Extended(1))),
                          static_cast<int32_t>(std::llrint(Blue / Extended(1))));
      Re = Re + Step;
    }
  }
}

// Zoom and centre stay fixed; the constant circles the origin at radius 1, one turn in about 126
// frames.
void PlainJulia(int32_t Frame, TPixel* Buffer) {
  const Extended F = Frame;
  PlainEscapeTime(true, 30, 30, Buffer, 2, 0, 0, std::cos(F / 20), std::sin(F / 20));
}

// Here the view itself moves: Zoom swings between 0 and 2 while the centre circles (-0.5, 0).
void PlainMandelbrot(int32_t Frame, TPixel* Buffer) {
  const Extended F = Frame;
  PlainEscapeTime(false, 706, 30, Buffer, std::sin(F / 16) + 1, std::cos(F / 20) - 0.5, std::sin(F / 20), 0, 0);
}

// Frames cycle over 3000 (the whole pairing of the scenes), so every zoom and constant is visited.
int32_t NextFrame(int32_t& Frame) { return Frame = Frame % 3000 + 1; }

template <void (*Draw)(int32_t, TPixel*)>
void BM_Thumbnail(benchmark::State& State) {
  TBenchCanvas Canvas;
  int32_t Frame = 0;
  for (auto _ : State) {
    Draw(NextFrame(Frame), Canvas.Buffer);
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}

// Both versions on the same frames, alternating, so that load on the machine hits both alike.
template <void (*Fast)(int32_t, TPixel*), void (*Plain)(int32_t, TPixel*)>
void BM_ThumbnailSpeedup(benchmark::State& State) {
  using TClock = std::chrono::steady_clock;
  TBenchCanvas Canvas;
  int32_t Frame = 0;
  double FastSeconds = 0, PlainSeconds = 0;
  for (auto _ : State) {
    // Advanced outside the timed spans, so both versions draw the same frame number.
    NextFrame(Frame);
    const auto Start = TClock::now();
    Plain(Frame, Canvas.Buffer);
    benchmark::ClobberMemory();
    const auto Middle = TClock::now();
    Fast(Frame, Canvas.Buffer);
    benchmark::ClobberMemory();
    const auto End = TClock::now();
    PlainSeconds += std::chrono::duration<double>(Middle - Start).count();
    FastSeconds += std::chrono::duration<double>(End - Middle).count();
  }
  // A ratio of summed times, so slow frames weigh more; above 1 the fast version wins.
  State.counters["plain_over_fast"] = FastSeconds > 0 ? PlainSeconds / FastSeconds : 0;
}

void BM_OverlayPass(benchmark::State& State) {
  TBenchCanvas Canvas;
  int32_t Frame = 0;
  for (auto _ : State) {
    DrawOverlays(NextFrame(Frame), Canvas.Buffer, nullptr);
    benchmark::ClobberMemory();
  }
  ReportFloorRatio(State);
}

}  // namespace

BENCHMARK(BM_Thumbnail<DrawJuliaThumbnail>)->Name("BM_JuliaThumbnail");
BENCHMARK(BM_Thumbnail<PlainJulia>)->Name("BM_JuliaThumbnail/plain_loop");
BENCHMARK(BM_Thumbnail<DrawMandelbrotThumbnail>)->Name("BM_MandelbrotThumbnail");
BENCHMARK(BM_Thumbnail<PlainMandelbrot>)->Name("BM_MandelbrotThumbnail/plain_loop");
// Frame starts at 0, so 3000 iterations draw frames 1 to 3000 once each.
BENCHMARK(BM_ThumbnailSpeedup<DrawJuliaThumbnail, PlainJulia>)->Name("BM_JuliaSpeedup")->Iterations(3000);
BENCHMARK(BM_ThumbnailSpeedup<DrawMandelbrotThumbnail, PlainMandelbrot>)
    ->Name("BM_MandelbrotSpeedup")
    ->Iterations(3000);
BENCHMARK(BM_OverlayPass);
