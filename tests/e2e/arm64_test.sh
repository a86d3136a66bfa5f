#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# arm64 as a first-class target, checked under qemu-user on the build that becomes the arm64
# package (build-pkg-arm64, which scripts/package makes, or $VELKOR_ARM64_BUILD): the program is an
# arm64 executable; the capture tool draws every frame of the 3000-frame cycle equal to the stored
# hashes; the synthesizer renders the same music, byte for byte, as on x86-64; and RoundToInteger
# gives the x86-64 results for the inputs where targets differ (NaN, infinities, huge values).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
arm64=${VELKOR_ARM64_BUILD:-$VELKOR_SOURCE/build-pkg-arm64}
[ -x "$arm64/velkor-capture" ] || fail "no arm64 build at $arm64: build the packages first (scripts/package; ctest does it in build.packages)"
vk_require qemu-aarch64 aarch64-linux-gnu-g++ file
qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)

for program in velkor velkor-capture velkor-tune; do
  file -L "$arm64/$program" | grep -q 'ARM aarch64' || fail "$program is not an arm64 executable: $(file -L "$arm64/$program")"
done
echo "ok   the program, the capture tool and the synthesizer are arm64 executables"

started=$SECONDS
# One job: qemu-user 7.2 here starts no thread (a plain std::thread program hangs under it).
LC_ALL=C "${qemu[@]}" "$arm64/velkor-capture" --from 1 --to 3000 --length-ms 150000 --hash --jobs 1 >"$work/frames" 2>/dev/null ||
  fail "the arm64 capture failed"
vk_expect_cycle_hashes "the cycle drawn on arm64 ($((SECONDS - started)) s under qemu)" "$work/frames"

started=$SECONDS
"${qemu[@]}" "$arm64/velkor-tune" "$work/arm64.wav" >/dev/null
"$VELKOR_BUILD/velkor-tune" "$work/x86-64.wav" >/dev/null
cmp -s "$work/arm64.wav" "$work/x86-64.wav" || fail "the synthesizer renders other samples on arm64"
echo "ok   the synthesizer renders the same $(stat -c %s "$work/arm64.wav") bytes on arm64 ($((SECONDS - started)) s)"

check="$VELKOR_SOURCE/tests/arch/rounding_check.cpp"
g++ -std=c++20 -O2 -I"$VELKOR_SOURCE" "$check" -o "$work/round-x86-64"
aarch64-linux-gnu-g++ -std=c++20 -O2 -I"$VELKOR_SOURCE" "$check" -o "$work/round-arm64"
"$work/round-x86-64" >"$work/round-x86-64.txt"
"${qemu[@]}" "$work/round-arm64" >"$work/round-arm64.txt"
if ! cmp -s "$work/round-x86-64.txt" "$work/round-arm64.txt"; then
  diff "$work/round-x86-64.txt" "$work/round-arm64.txt" >&2
  fail "RoundToInteger differs between x86-64 and arm64"
fi
echo "ok   RoundToInteger gives the same $(wc -l <"$work/round-arm64.txt") results on both, NaN and infinities included"
