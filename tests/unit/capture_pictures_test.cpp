// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "raster/view_size.h"
#include "tests/support/row_ways.h"
#include "tools/capture/picture_pipe.h"
#include "tools/capture/row_picture.h"

namespace {

// Pixels that differ in every row, column and byte: a row shown at the wrong height, a shifted
// column or a frame's pixel left in the border cannot match.
TMemorySurface NoiseFrame(uint32_t Seed) {
  TMemorySurface Frame(ViewWidth, ViewHeight);
  uint32_t State = Seed;
  for (int32_t Y = 0; Y < ViewHeight; ++Y)
    for (int32_t X = 0; X < ViewWidth; ++X) Frame.Row(Y)[X] = (State = State * 1664525u + 1013904223u) >> 8;
  return Frame;
}

// The frame's blocks on a black picture of the geometry, by the PNG files' scaler.
std::vector<uint32_t> Expected(const TMemorySurface& Frame, const TOutputGeometry& Geometry) {
  TMemorySurface Picture(Geometry.Width, Geometry.Height);
  TFrameScaler(Geometry).ScaleInto(Frame, Picture);
  std::vector<uint32_t> Pixels;
  for (int32_t Y = 0; Y < Picture.Height(); ++Y)
    Pixels.insert(Pixels.end(), Picture.Row(Y), Picture.Row(Y) + Picture.Width());
  return Pixels;
}

std::vector<uint32_t> Gathered(const std::vector<iovec>& Parts) {
  std::vector<uint32_t> Pixels;
  for (const iovec& Part : Parts) {
    const auto* First = static_cast<const uint32_t*>(Part.iov_base);
    Pixels.insert(Pixels.end(), First, First + Part.iov_len / 4);
  }
  return Pixels;
}

const TOutputGeometry Geometries[] = {
    GeometryForScale(ViewWidth, ViewHeight, 1),
    GeometryForScale(ViewWidth, ViewHeight, 2),
    GeometryForScale(ViewWidth, ViewHeight, 4),
    *GeometryForTarget(ViewWidth, ViewHeight, 1280, 720),   // a border all round
    *GeometryForTarget(ViewWidth, ViewHeight, 3840, 2160),  // scale 3 in a border
    *GeometryForTarget(ViewWidth, ViewHeight, 802, 602),    // a right border narrower than a run
};

}  // namespace

// In every way of scaling rows: one by one, the last run is written past the frame, into the border.
TEST_P(RowWays, ARowPictureForFfmpegHoldsThePixelsOfTheScaledFrame) {
  for (const TOutputGeometry& Geometry : Geometries) {
    TRowPicture Picture(Geometry, Kernels());
    // Again with another frame: nothing of the first is left.
    for (const uint32_t Seed : {1u, 2u}) {
      const TMemorySurface Frame = NoiseFrame(Seed);
      Picture.Scale(Frame);
      EXPECT_TRUE(Gathered(Picture.Parts()) == Expected(Frame, Geometry))
          << Geometry.Width << "x" << Geometry.Height << " at scale " << Geometry.Scale << ", frame " << Seed;
    }
  }
}

// The pipe's reader lags behind, so that the pictures lent to the pipe are still in it while later
// frames are scaled: a picture reused too early shows as another frame's pixels.
TEST(CapturePictures, EachFrameReachesASlowReaderWhole) {
  const TOutputGeometry Geometry = *GeometryForTarget(ViewWidth, ViewHeight, 1280, 720);
  const size_t PictureBytes = static_cast<size_t>(Geometry.Width) * static_cast<size_t>(Geometry.Height) * 4;
  constexpr uint32_t Frames = 8;
  int Pipe[2];
  ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
  std::vector<std::vector<uint32_t>> Received;
  std::thread Reader([&] {
    std::vector<uint32_t> Picture(PictureBytes / 4);
    for (size_t Got = 0;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const ssize_t Read = read(Pipe[0], reinterpret_cast<char*>(Picture.data()) + Got,
                                std::min<size_t>(PictureBytes - Got, size_t{256} * 1024));
      if (Read <= 0) break;
      Got += static_cast<size_t>(Read);
      if (Got == PictureBytes) {
        Received.push_back(Picture);
        Got = 0;
      }
    }
    close(Pipe[0]);
  });
  {
    TPicturePipe Pictures(Geometry, Pipe[1]);
    for (uint32_t Seed = 1; Seed <= Frames; ++Seed) {
      std::string Error;
      EXPECT_TRUE(Pictures.Put(NoiseFrame(Seed), Error)) << Error;
    }
    Pictures.Close();
    close(Pipe[1]);
    // The last picture is still lent to the pipe.
    Reader.join();
  }
  ASSERT_EQ(Received.size(), Frames);
  for (uint32_t Seed = 1; Seed <= Frames; ++Seed)
    EXPECT_TRUE(Received[Seed - 1] == Expected(NoiseFrame(Seed), Geometry)) << "frame " << Seed;
}

TEST(CapturePictures, AReaderThatHasGoneFailsTheNextFrames) {
  // As velkor-capture does: the write fails rather than ending the process.
  const auto Before = std::signal(SIGPIPE, SIG_IGN);
  int Pipe[2];
  ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
  close(Pipe[0]);
  {
    TPicturePipe Pictures(GeometryForScale(ViewWidth, ViewHeight, 1), Pipe[1]);
    const TMemorySurface Frame = NoiseFrame(1);
    std::string Error;
    // One picture is scaled while the one before is handed over: the third waits for the first.
    bool Put = true;
    for (int Count = 0; Count < 3 && Put; ++Count) Put = Pictures.Put(Frame, Error);
    EXPECT_FALSE(Put);
    EXPECT_EQ(Error, "ffmpeg stopped reading frames");
  }
  close(Pipe[1]);
  std::signal(SIGPIPE, Before);
}
