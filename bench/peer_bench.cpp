// SPDX-License-Identifier: MIT
// Our raster routines against SDL's software renderer on the same geometry, in the same run: the
// tree frame's 5466 lines, the pixel-art grid's 128 triangles and the ribbon's 50. The counter
// "ours_over_peer" is our time over theirs (below 1: we are faster). Their pixels differ; only the
// work is the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/sdl_software_renderer.h"
#include "raster/dxtraktor.h"
#include "raster/extended.h"
#include "scene/figures.h"
#include "scene/shapes.h"

namespace {

struct TSegment {
  int32_t X1, Y1, X2, Y2;
  uint32_t Color;
};

constexpr int32_t TreeFrame = 450;
constexpr int32_t GridFrame = 650;
constexpr int32_t RibbonFrame = 500;

// The tree's lines, in drawing order, as DrawTree places them.
void CollectTree(TFloatPoint Start, double Angle, double Length, double Spread, double Sway, int32_t Depth,
                 std::vector<TSegment>& Out) {
  const TFloatPoint End = PolarEnd(Start, Angle, Length);
  const TSegment Line{RoundToInteger(Start.X), RoundToInteger(Start.Y), RoundToInteger(End.X), RoundToInteger(End.Y),
                      Depth < 2 ? 0xFFFFFFu : 0x00FF00u};
  Out.push_back(Line);
  if (Depth < 2) return;
  CollectTree(End, Angle - Spread, Length / 3, Spread, Sway, Depth - 1, Out);
  Out.push_back(Line);
  CollectTree(End, Angle - Sway, Length * 0.9, Spread, Sway, Depth - 1, Out);
  Out.push_back(Line);
  CollectTree(End, Angle + Spread, Length / 3, Spread, Sway, Depth - 1, Out);
}

void AddQuad(const TQuadCorners& Q, uint32_t Color, std::vector<TPeerVertex>& Out) {
  for (int I : {0, 1, 2, 1, 2, 3})
    Out.push_back(
        {static_cast<float>(Q[static_cast<size_t>(I)].X), static_cast<float>(Q[static_cast<size_t>(I)].Y), Color});
}

// Times ours inside the benchmark loop and reports the peer's best time on the same work beside it.
void Compare(benchmark::State& State, const std::function<void(TPixel*)>& Ours,
             const std::function<void(TSoftwareRendererPeer&)>& Theirs) {
  TBenchCanvas Canvas;
  TSoftwareRendererPeer Peer;
  if (!Peer.Ok()) {
    State.SkipWithError("SDL's software renderer is not available");
    return;
  }
  const double PeerSeconds = BestSeconds(
      [&] {
        Theirs(Peer);
        Peer.Flush();
      },
      50);
  const double OurSeconds = BestSeconds([&] { Ours(Canvas.Buffer); }, 50);
  for (auto _ : State) {
    Ours(Canvas.Buffer);
    benchmark::ClobberMemory();
  }
  State.counters["peer_us"] = PeerSeconds * 1e6;
  State.counters["ours_us"] = OurSeconds * 1e6;
  State.counters["ours_over_peer"] = OurSeconds / PeerSeconds;
}

void BM_PeerTreeLines(benchmark::State& State) {
  std::vector<TSegment> Lines;
  CollectTree({200.0, 400.0}, -std::acos(-1.0) / 2, 40, 0.4, TreeSway(TreeFrame), 8, Lines);
  State.SetLabel(std::to_string(Lines.size()) + " lines");
  Compare(
      State, [](TPixel* Buffer) { DrawTreeScene(TreeFrame, Buffer); },
      [&](TSoftwareRendererPeer& Peer) {
        for (const auto& L : Lines) Peer.DrawLine(L.X1, L.Y1, L.X2, L.Y2, L.Color);
      });
}
BENCHMARK(BM_PeerTreeLines);

void BM_PeerGridTriangles(benchmark::State& State) {
  std::vector<TPeerVertex> Vertices;
  for (int32_t Row = -4; Row <= 3; ++Row)
    for (int32_t Column = -4; Column <= 3; ++Column)
      AddQuad(GridCellCorners(GridFrame, Column, Row), ColorToPixel(Picture[Row + 4][Column + 4]), Vertices);
  State.SetLabel(std::to_string(Vertices.size() / 3) + " triangles");
  Compare(
      State, [](TPixel* Buffer) { DrawPixelGrid(GridFrame, Buffer); },
      [&](TSoftwareRendererPeer& Peer) { Peer.DrawTriangles(Vertices.data(), static_cast<int32_t>(Vertices.size())); });
}
BENCHMARK(BM_PeerGridTriangles);

void BM_PeerRibbonTriangles(benchmark::State& State) {
  std::vector<TPeerVertex> Vertices;
  for (int32_t J = 0; J < RibbonQuadCount; ++J)
    AddQuad(RibbonQuad(RibbonFrame, J), RibbonColour(RibbonFrame, J), Vertices);
  State.SetLabel(std::to_string(Vertices.size() / 3) + " triangles");
  Compare(
      State, [](TPixel* Buffer) { DrawRibbon(RibbonFrame, Buffer); },
      [&](TSoftwareRendererPeer& Peer) { Peer.DrawTriangles(Vertices.data(), static_cast<int32_t>(Vertices.size())); });
}
BENCHMARK(BM_PeerRibbonTriangles);

}  // namespace
