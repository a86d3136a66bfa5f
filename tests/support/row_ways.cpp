// SPDX-License-Identifier: MIT
#include "tests/support/row_ways.h"

#include <string>

// Once for every file's RowWays tests.
INSTANTIATE_TEST_SUITE_P(Lanes, RowWays, testing::Values(16, 8, 0), [](const testing::TestParamInfo<int32_t>& Info) {
  return Info.param == 0 ? std::string("OneByOne") : "Lanes" + std::to_string(Info.param);
});
