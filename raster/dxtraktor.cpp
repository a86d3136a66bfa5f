// SPDX-License-Identifier: MIT
#include "raster/dxtraktor.h"

#include <cmath>

#include "raster/extended.h"
#include "raster/sin_cos_memo.h"

int32_t RowOffsets[RowTableSize] = {};
bool RowsPending = true;

namespace {

// Pointer arithmetic by a wrapped 32-bit word offset; callers keep the result inside the buffer.
inline TPixel* Offset(TPixel* Address, int32_t Words) { return Address + Words; }

}  // namespace

void FillSurface(uint32_t Color, TDisplaySurface& Surface) { Surface.FillColor(Color); }

void BuildRowOffsets(int32_t PitchBytes) {
  const int32_t P = static_cast<int32_t>(static_cast<uint32_t>(PitchBytes) >> 2);
  RowOffsets[0] = 0;
  RowOffsets[1] = P;
  for (int K = 1; K <= RowTableSize - 2; ++K) RowOffsets[K + 1] = WrapAdd(RowOffsets[K], P);
  RowsPending = false;
}

TFloatPoint FloatPoint(double X, double Y) { return TFloatPoint{X, Y}; }

TPixel* PixelAddress(int32_t X, int32_t Y, TPixel* Buffer) { return Offset(Buffer, WrapAdd(RowOffsets[Y], X)); }

void PutPixel(int32_t X, int32_t Y, TPixel* Buffer, TPixel Color) { *PixelAddress(X, Y, Buffer) = Color; }

void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color) {
  if (Y1 == Y2) {
    HLine(X1, Y1, X2, Buffer, Color);
  } else if (X1 == X2) {
    VLine(X1, Y1, Y2, Buffer, Color);
  } else {
    LineSloped(X1, Y1, X2, Y2, Buffer, Color);
  }
}

void HLine(int32_t X1, int32_t Y, int32_t X2, TPixel* Buffer, TPixel Color) {
  if (X2 < X1) SwapInts(X1, X2);
  TPixel* Address = PixelAddress(X1, Y, Buffer);
  const uint32_t Count = static_cast<uint32_t>(X2) - static_cast<uint32_t>(X1) + 1u;
  for (uint32_t I = 0; I < Count; ++I) Address[I] = Color;
}

void VLine(int32_t X, int32_t Y1, int32_t Y2, TPixel* Buffer, TPixel Color) {
  if (Y2 < Y1) SwapInts(Y1, Y2);
  TPixel* Address = PixelAddress(X, Y1, Buffer);
  const int32_t P = RowOffsets[1];
  const uint32_t Count = static_cast<uint32_t>(Y2) - static_cast<uint32_t>(Y1) + 1u;
  for (uint32_t I = 0; I < Count; ++I, Address = Offset(Address, P)) *Address = Color;
}

// Chooses the walker by the slope in 16.16 fixed point: slopes up to 1.0 are x-major.
// Precondition: X1 != X2.
void LineSloped(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color) {
  const int32_t Rise = WrapShl(WrapAbs(WrapSub(Y1, Y2)), 16);
  const int32_t Run = WrapAbs(WrapSub(X1, X2));
  const int32_t Slope = Run == -1 ? WrapNeg(Rise) : Rise / Run;
  if (Slope <= 0x10000) {
    LineXMajor(X1, Y1, X2, Y2, Buffer, Color);
  } else {
    LineYMajor(X1, Y1, X2, Y2, Buffer, Color);
  }
}

// One pixel per column, walked from the left end. Exact halves stay on the left end's row.
// Precondition: X1 != X2 and abs(Y2 - Y1) <= abs(X2 - X1).
void LineXMajor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color) {
  if (X2 < X1) {
    SwapInts(X1, X2);
    SwapInts(Y1, Y2);
  }
  const int32_t D = WrapSub(X2, X1);
  const int32_t E = WrapMul(2, WrapSub(Y2, Y1));
  const int32_t TwoD = WrapMul(2, D);
  const int32_t RowStep = E > 0 ? RowOffsets[1] : WrapNeg(RowOffsets[1]);
  const int32_t Increment = E > 0 ? E : WrapNeg(E);
  int32_t Error = 0;
  int32_t X = X1;
  TPixel* Address = PixelAddress(X1, Y1, Buffer);
  *Address = Color;
  do {
    X = WrapAdd(X, 1);
    Address = Offset(Address, 1);
    Error = WrapAdd(Error, Increment);
    if (Error > D) {
      Address = Offset(Address, RowStep);
      Error = WrapSub(Error, TwoD);
    }
    *Address = Color;
  } while (X != X2);
}

// One pixel per row, walked from the top end. Exact halves stay on the top end's column.
// Precondition: Y1 != Y2 and abs(X2 - X1) < abs(Y2 - Y1).
void LineYMajor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color) {
  if (Y2 < Y1) {
    SwapInts(X1, X2);
    SwapInts(Y1, Y2);
  }
  const int32_t D = WrapSub(Y2, Y1);
  const int32_t E = WrapMul(2, WrapSub(X2, X1));
  const int32_t TwoD = WrapMul(2, D);
  const int32_t P = RowOffsets[1];
  const int32_t ColumnStep = E > 0 ? 1 : -1;
  const int32_t Increment = E > 0 ? E : WrapNeg(E);
  int32_t Error = 0;
  int32_t Y = Y1;
  TPixel* Address = PixelAddress(X1, Y1, Buffer);
  *Address = Color;
  do {
    Y = WrapAdd(Y, 1);
    Address = Offset(Address, P);
    Error = WrapAdd(Error, Increment);
    if (Error > D) {
      Address = Offset(Address, ColumnStep);
      Error = WrapSub(Error, TwoD);
    }
    *Address = Color;
  } while (Y != Y2);
}

TFloatPoint PolarEnd(TFloatPoint Start, double Angle, double Length) {
  Extended Sin, Cos;
  ExtendedSinCos(Angle, Sin, Cos);
  const Extended ELength = Length;
  return TFloatPoint{static_cast<double>(Start.X + ELength * Cos), static_cast<double>(Start.Y + ELength * Sin)};
}

TFloatPoint PolarLine(TFloatPoint Start, double Angle, double Length, TPixel* Buffer, TPixel Color) {
  const TFloatPoint End = PolarEnd(Start, Angle, Length);
  Line(RoundToInteger(Start.X), RoundToInteger(Start.Y), RoundToInteger(End.X), RoundToInteger(End.Y), Buffer, Color);
  return End;
}

void LineDirected(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TPixel* Buffer, TPixel Color) {
  int32_t DX = WrapMul(2, CheckedSub(X2, X1));
  int32_t DY = WrapMul(2, CheckedSub(Y2, Y1));
  const int32_t SX = DX < 0 ? -1 : 1;
  const int32_t SY = DY < 0 ? -1 : 1;
  const int32_t RowStep = DY < 0 ? CheckedNeg(RowOffsets[1]) : RowOffsets[1];
  DX = CheckedAbs(DX);
  DY = CheckedAbs(DY);
  const int32_t M = DX > DY ? DX : DY;
  int32_t EX = M / 2;
  int32_t EY = M / 2;
  const int32_t Start = CheckedAdd(RowOffsets[Y1], X1);
  CheckedMul(Start, 4);  // the byte offsets of the original walk, checked like its address arithmetic
  CheckedMul(SX, 4);
  CheckedMul(RowStep, 4);
  int32_t X = X1;
  int32_t Y = Y1;
  TPixel* Address = Offset(Buffer, Start);
  *Address = Color;
  do {
    EX = CheckedAdd(EX, DX);
    if (EX > M) {
      X = CheckedAdd(X, SX);
      Address = Offset(Address, SX);
      EX = CheckedSub(EX, M);
    }
    EY = CheckedAdd(EY, DY);
    if (EY > M) {
      Y = CheckedAdd(Y, SY);
      Address = Offset(Address, RowStep);
      EY = CheckedSub(EY, M);
    }
    *Address = Color;
  } while (!(X == X2 && Y == Y2));
}

namespace {

// Follows one side of a triangle downwards with the stepping rule of LineDirected. A pass steps the
// column before the row, so right after a row step X is the side's first pixel on the new row.
struct TEdgeWalker {
  int32_t X, SX, DX, DY, M, EX, EY;

  TEdgeWalker(int32_t PX, int32_t PY, int32_t QX, int32_t QY) {
    const int32_t DiffX = CheckedSub(QX, PX);
    const int32_t DiffY = CheckedSub(QY, PY);
    X = PX;
    SX = QX < PX ? -1 : 1;
    DX = CheckedAbs(WrapMul(2, DiffX));
    DY = CheckedAbs(WrapMul(2, DiffY));
    M = DX > DY ? DX : DY;
    EX = M / 2;
    EY = M / 2;
    CheckedMul(SX, 4);
  }

  // Passes until one moves down a row. Where no pass can overflow, the passes are counted in one
  // step: k passes move the row once and the column once for every time the column error exceeds M.
  void NextRow() {
    constexpr int32_t Safe = 1 << 29;
    // Steep sides move down within a pass or two: counting would cost more than walking.
    if (DY >= M / 4 || M > Safe || X <= -2 * Safe || X >= 2 * Safe) {
      while (!Pass()) {
      }
      return;
    }
    const int64_t Passes = (int64_t{M} - EY) / DY + 1;
    const int64_t ColumnError = EX + Passes * DX;
    const int64_t Steps = ColumnError > M ? (ColumnError - 1) / M : 0;
    X += static_cast<int32_t>(Steps) * SX;
    EX = static_cast<int32_t>(ColumnError - Steps * M);
    EY = static_cast<int32_t>(EY + Passes * DY - M);
  }

  // One pass; true when it moved down a row.
  bool Pass() {
    EX = CheckedAdd(EX, DX);
    if (EX > M) {
      X = CheckedAdd(X, SX);
      EX = CheckedSub(EX, M);
    }
    EY = CheckedAdd(EY, DY);
    if (EY > M) {
      EY = CheckedSub(EY, M);
      return true;
    }
    return false;
  }
};

inline void FillSpan(TPixel* Row, int32_t XA, int32_t XB, TPixel Color) {
  if (XB < XA) SwapInts(XA, XB);
  TPixel* Address = Offset(Row, XA);
  const uint32_t Count = static_cast<uint32_t>(XB) - static_cast<uint32_t>(XA) + 1u;
  for (uint32_t I = 0; I < Count; ++I) Address[I] = Color;
}

}  // namespace

void FillTriangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, TPixel* Buffer,
                  TPixel Color) {
  if (Y2 < Y1) {
    SwapInts(X1, X2);
    SwapInts(Y1, Y2);
  }
  if (Y3 < Y1) {
    SwapInts(X1, X3);
    SwapInts(Y1, Y3);
  }
  if (Y3 < Y2) {
    SwapInts(X2, X3);
    SwapInts(Y2, Y3);
  }

  const int32_t P = RowOffsets[1];
  CheckedNeg(P);
  CheckedMul(P, 4);
  TEdgeWalker Long(X1, Y1, X3, Y3);
  TEdgeWalker Short(X1, Y1, X2, Y2);
  int32_t Y = Y1;
  TPixel* Row = PixelAddress(0, Y1, Buffer);

  auto StepRow = [&] {
    Short.NextRow();
    Y = CheckedAdd(Y, 1);
    Row = Offset(Row, P);
    Long.NextRow();
    FillSpan(Row, Short.X, Long.X, Color);
  };

  // A flat top still takes its one pass of the short side, which can overflow like any other.
  if (Y == Y2) Short.Pass();
  while (Y != Y2) StepRow();

  Short = TEdgeWalker(X2, Y2, X3, Y3);
  while (Y < Y3) StepRow();
}

void FillQuad(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4,
              TPixel* Buffer, TPixel Color) {
  FillTriangle(X1, Y1, X2, Y2, X3, Y3, Buffer, Color);
  FillTriangle(X2, Y2, X3, Y3, X4, Y4, Buffer, Color);
}
