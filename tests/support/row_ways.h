// SPDX-License-Identifier: MIT
// Each way of scaling rows, as a test parameter (Lanes/RowWays): sixteen output pixels at a time,
// eight, and one by one. A way that this build or processor lacks is skipped, and says so;
// `unit.kernels_*` run these tests again as processors without AVX-512 and without AVX under qemu.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "frame/row_scaler.h"

class RowWays : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    if (GetParam() != 0 && Kernels() == nullptr)
      GTEST_SKIP() << GetParam() << " pixels at a time: not on this build and processor";
  }
  const TRowKernels* Kernels() const { return RowKernelsFor(GetParam()); }
};
