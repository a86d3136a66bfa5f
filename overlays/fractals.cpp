// SPDX-License-Identifier: MIT
#include "overlays/fractals.h"

#include <cmath>

#include "raster/dxtraktor.h"
#include "raster/integer_arithmetic.h"

// Speed: one sample's x87 iteration is bound by the latency of its multiply-subtract-add chain.
// Two samples side by side do not fit the eight stack registers together with their constants and
// ran slower here (spills through 80-bit memory). What pays is keeping everything else out of the
// sample loop: the column sums, the same in every row, are built once per call into a table; a
// row's escape counts are gathered with no call in the loop, so its values stay in registers; the
// colours are packed afterwards. The same operations on the same operands give every pixel of the
// straightforward loop bit for bit; that loop still serves boxes too large for the tables.

namespace {

struct TEscapeColours {
  uint32_t Red, Green, Blue;
};

constexpr TEscapeColours JuliaColours{64, 85, 103};
constexpr TEscapeColours MandelbrotColours{37, 70, 105};

// Column samples the table holds (Width * Samples), and sample rows a pixel may have.
constexpr int32_t ColumnCapacity = 1024;
constexpr int32_t RowCapacity = 32;

struct TView {
  int32_t X, Y, Width, Height;
  int32_t MaxIter;
  Extended Bailout, Zoom;
  int32_t Samples;
  Extended CentreRe, CentreIm;
  bool Julia;  // z starts at the sample and c is (CRe, CIm); otherwise z starts at 0 and c is the sample
  Extended CRe, CIm;
  TEscapeColours Colours;
};

// Iterations until the squared magnitude leaves the bailout (or is not a number), at most MaxIter.
// The start point itself is never tested.
inline int32_t EscapeCount(Extended ZR, Extended ZI, Extended CR, Extended CI, int32_t MaxIter, Extended Bailout) {
  int32_t J = 0;
  for (;;) {
    const Extended NewR = ZR * ZR - ZI * ZI + CR;
    const Extended NewI = (ZR * 2) * ZI + CI;
    ZR = NewR;
    ZI = NewI;
    ++J;
    if (J >= MaxIter) return J;
    if (!(ZR * ZR + ZI * ZI <= Bailout)) return J;
  }
}

struct TAccumulator {
  uint32_t Red = 0, Green = 0, Blue = 0;

  void Add(int32_t J, int32_t MaxIter, const TEscapeColours& Colours) {
    if (J >= MaxIter) return;
    const uint32_t UJ = static_cast<uint32_t>(J);
    Red += (Colours.Red * UJ) % 256;
    Green += (Colours.Green * UJ) % 256;
    Blue += (Colours.Blue * UJ) % 256;
  }

  TPixel Pixel(int32_t Samples) const {
    // One sample: the mean is the sum itself, an integer below 256 that rounding leaves alone.
    if (Samples == 1)
      return RGBPixel(static_cast<int32_t>(Red), static_cast<int32_t>(Green), static_cast<int32_t>(Blue));
    const Extended Count = static_cast<Extended>(WrapMul(Samples, Samples));
    return RGBPixel(RoundToInteger(Red / Count), RoundToInteger(Green / Count), RoundToInteger(Blue / Count));
  }
};

template <bool Julia>
inline int32_t SampleEscape(Extended PX, Extended PY, const TView& V) {
  return Julia ? EscapeCount(PX, PY, V.CRe, V.CIm, V.MaxIter, V.Bailout)
               : EscapeCount(0, 0, PX, PY, V.MaxIter, V.Bailout);
}

// The pixel mapping, shared by both paths.
struct TMapping {
  Extended Step, Im, Half, Cell;

  explicit TMapping(const TView& V)
      // NOLINTNEXTLINE(bugprone-integer-division): the step is Zoom over Width div 2, an integer halving
      : Step(V.Zoom / static_cast<Extended>(V.Width / 2)),
        Im(V.CentreIm - V.Zoom * (static_cast<Extended>(V.Height) / static_cast<Extended>(V.Width))),
        Half(Step * 0.5),
        Cell(Step / static_cast<Extended>(WrapMul(2, V.Samples))) {}

  // Centre of sample S (0-based) of a pixel whose coordinate is P.
  Extended Sample(Extended P, int32_t S) const { return P - Half + Cell + Cell * static_cast<Extended>(WrapMul(2, S)); }
};

void DrawStraightforward(const TView& V, TPixel* Buffer) {
  TMapping M(V);
  for (int32_t Row = 0; Row < V.Height; ++Row) {
    M.Im = M.Im + M.Step;
    Extended Re = V.CentreRe - V.Zoom;
    TPixel* Pixel = PixelAddress(V.X, V.Y + Row, Buffer);
    for (int32_t Column = 0; Column < V.Width; ++Column) {
      TAccumulator Sum;
      for (int32_t SY = 0; SY < V.Samples; ++SY)
        for (int32_t SX = 0; SX < V.Samples; ++SX)
          Sum.Add(V.Julia ? SampleEscape<true>(M.Sample(Re, SX), M.Sample(M.Im, SY), V)
                          : SampleEscape<false>(M.Sample(Re, SX), M.Sample(M.Im, SY), V),
                  V.MaxIter, V.Colours);
      *Pixel++ = Sum.Pixel(V.Samples);
      Re = Re + M.Step;
    }
  }
}

template <bool Julia>
void DrawTabled(const TView& View, TPixel* Buffer) {
  const TView V = View;  // a local copy: the pixel stores cannot alias it, so nothing is reloaded
  TMapping M(V);
  const int32_t N = V.Samples;

  // Sample x coordinates of every column, in column order: the same sums for every row.
  Extended Columns[ColumnCapacity];
  Extended Re = V.CentreRe - V.Zoom;
  for (int32_t Column = 0; Column < V.Width; ++Column) {
    for (int32_t SX = 0; SX < N; ++SX) Columns[Column * N + SX] = M.Sample(Re, SX);
    Re = Re + M.Step;
  }

  // A row's sums are gathered first and packed afterwards: a call inside the sample loop would
  // make every live x87 value go through memory.
  Extended Rows[RowCapacity];
  TAccumulator Sums[ColumnCapacity];
  for (int32_t Row = 0; Row < V.Height; ++Row) {
    M.Im = M.Im + M.Step;
    for (int32_t SY = 0; SY < N; ++SY) Rows[SY] = M.Sample(M.Im, SY);
    if (N == 1) {
      for (int32_t C = 0; C < V.Width; ++C) {
        Sums[C] = TAccumulator();
        Sums[C].Add(SampleEscape<Julia>(Columns[C], Rows[0], V), V.MaxIter, V.Colours);
      }
    } else {
      const Extended* Column = Columns;
      for (int32_t C = 0; C < V.Width; ++C, Column += N) {
        Sums[C] = TAccumulator();
        for (int32_t SY = 0; SY < N; ++SY)
          for (int32_t SX = 0; SX < N; ++SX)
            Sums[C].Add(SampleEscape<Julia>(Column[SX], Rows[SY], V), V.MaxIter, V.Colours);
      }
    }
    TPixel* Pixel = PixelAddress(V.X, V.Y + Row, Buffer);
    for (int32_t C = 0; C < V.Width; ++C) *Pixel++ = Sums[C].Pixel(N);
  }
}

void Draw(const TView& V, TPixel* Buffer) {
  const bool Fits = V.Samples >= 1 && V.Samples <= RowCapacity && V.Width >= 0 &&
                    static_cast<int64_t>(V.Width) * V.Samples <= ColumnCapacity;
  if (Fits) {
    if (V.Julia) {
      DrawTabled<true>(V, Buffer);
    } else {
      DrawTabled<false>(V, Buffer);
    }
  } else {
    DrawStraightforward(V, Buffer);
  }
}

}  // namespace

void DrawJulia(int32_t X, int32_t Y, int32_t Width, int32_t Height, TPixel* Buffer, int32_t MaxIter, Extended Bailout,
               Extended Zoom, int32_t Samples, Extended CRe, Extended CIm) {
  Draw(TView{X, Y, Width, Height, MaxIter, Bailout, Zoom, Samples, 0, 0, true, CRe, CIm, JuliaColours}, Buffer);
}

void DrawMandelbrot(int32_t X, int32_t Y, int32_t Width, int32_t Height, TPixel* Buffer, int32_t MaxIter,
                    Extended Bailout, Extended Zoom, int32_t Samples, Extended CentreRe, Extended CentreIm) {
  Draw(TView{X, Y, Width, Height, MaxIter, Bailout, Zoom, Samples, CentreRe, CentreIm, false, 0, 0, MandelbrotColours},
       Buffer);
}

void DrawJuliaThumbnail(int32_t FrameCount, TPixel* Buffer) {
  const Extended F = FrameCount;
  DrawJulia(30, 30, 64, 48, Buffer, 15, 4, 2, 1, std::cos(F / 20), std::sin(F / 20));
}

void DrawMandelbrotThumbnail(int32_t FrameCount, TPixel* Buffer) {
  const Extended F = FrameCount;
  DrawMandelbrot(706, 30, 64, 48, Buffer, 15, 4, std::sin(F / 16) + 1, 1, std::cos(F / 20) - 0.5, std::sin(F / 20));
}
