// SPDX-License-Identifier: MIT
#include "raster/sin_cos_memo.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The bytes that carry an Extended's value (x87: 10 of its 16; the rest is padding).
constexpr size_t ValueBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);

// The angle's bits widened to 16 bytes. With an 8-byte Extended, High stays 0.
struct TKey {
  uint64_t Low = 0, High = 0;
  friend bool operator==(const TKey&, const TKey&) = default;
};

struct TEntry {
  TKey Key;
  Extended Sin, Cos;
  bool Used;
};

constexpr int SlotBits = 12;
// Static storage starts zeroed, so Used is false everywhere. Without that flag a blank entry would
// match angle 0 and return a cosine of 0.
TEntry Entries[size_t{1} << SlotBits];

#ifdef VELKOR_EXTENDED_X87
struct TDoubleEntry {
  uint64_t Bits;
  Extended Sin, Cos;
  bool Used;
};
TDoubleEntry DoubleEntries[size_t{1} << SlotBits];
#endif

}  // namespace

void ExtendedSinCos(Extended Angle, Extended& Sin, Extended& Cos) {
  // Starting from zeros and copying just the value bytes keeps a long double's padding from making
  // equal angles miss.
  unsigned char Bytes[sizeof(TKey)] = {};
  std::memcpy(Bytes, &Angle, ValueBytes);
  TKey Key;
  std::memcpy(&Key, Bytes, sizeof Key);
  // High has to take part: x87 angles 1.0 and 2.0 share their Low word and differ in the exponent,
  // held in High. The product's top 12 bits pick one of 4096 slots.
  const uint64_t Mixed = (Key.Low ^ (Key.High * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
  TEntry& Entry = Entries[Mixed >> (64 - SlotBits)];
  if (!Entry.Used || !(Entry.Key == Key)) Entry = TEntry{Key, std::sin(Angle), std::cos(Angle), true};
  Sin = Entry.Sin;
  Cos = Entry.Cos;
}

#ifdef VELKOR_EXTENDED_X87
void ExtendedSinCos(double Angle, Extended& Sin, Extended& Cos) {
  uint64_t Bits;
  std::memcpy(&Bits, &Angle, sizeof Bits);
  TDoubleEntry& Entry = DoubleEntries[(Bits * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits)];
  if (!Entry.Used || Entry.Bits != Bits) {
    // Widened first so that std::sin and std::cos run their long double overloads.
    const Extended Wide = Angle;
    Entry = TDoubleEntry{Bits, std::sin(Wide), std::cos(Wide), true};
  }
  Sin = Entry.Sin;
  Cos = Entry.Cos;
}
#endif
