// SPDX-License-Identifier: MIT
// What the music clock reads from the player: its length and position in milliseconds. The media
// player of the program and the capture tool's model both provide it.
#pragma once

#include <cstdint>

class TMusicPosition {
 public:
  virtual ~TMusicPosition() = default;
  virtual int32_t Length() = 0;
  virtual int32_t Position() = 0;
};
