#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# arm64 as a first-class target, checked under qemu-user on the build that becomes the arm64
# package (build-pkg-arm64, which scripts/package makes, or $VELKOR_ARM64_BUILD): the program is an
# arm64 executable; the capture tool draws every frame of the 3000-frame cycle equal to the stored
# hashes; the synthesizer renders the same music, byte for byte, as on x86-64; and RoundToInteger
# gives the x86-64 results for the inputs where targets differ (NaN, infinities, huge values); and
# the picture's scaler, whose rows go the byte way there, draws the bytes of every way on x86-64.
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

# A check program of tests/arch built for both, run on both, printing the same lines on both.
#   same_on_both NAME CHECK [X86-64 LIBRARY ARM64 LIBRARY]
same_on_both() {
  local name=$1 check=$VELKOR_SOURCE/tests/arch/$2
  g++ -std=c++20 -O2 -I"$VELKOR_SOURCE" "$check" ${3:+"$3"} -o "$work/$name-x86-64"
  aarch64-linux-gnu-g++ -std=c++20 -O2 -I"$VELKOR_SOURCE" "$check" ${4:+"$4"} -o "$work/$name-arm64"
  "$work/$name-x86-64" >"$work/$name-x86-64.txt" || fail "$name: the check failed on x86-64"
  "${qemu[@]}" "$work/$name-arm64" >"$work/$name-arm64.txt" || fail "$name: the check failed on arm64"
  if ! cmp -s "$work/$name-x86-64.txt" "$work/$name-arm64.txt"; then
    diff "$work/$name-x86-64.txt" "$work/$name-arm64.txt" >&2
    fail "$name: arm64 differs from x86-64"
  fi
}

same_on_both rounding rounding_check.cpp
echo "ok   RoundToInteger gives the same $(wc -l <"$work/rounding-arm64.txt") results on both, NaN and infinities included"

# The scaler of each tree, as the program links it; on x86-64 every vector way must give the
# one-by-one bytes too.
[ -e "$arm64/frame/libvelkor_frame.a" ] || fail "no frame library in $arm64"
same_on_both scaler row_scaler_check.cpp "$VELKOR_BUILD/frame/libvelkor_frame.a" "$arm64/frame/libvelkor_frame.a"
echo "ok   the picture's scaler draws the same bytes on arm64 at $(wc -l <"$work/scaler-arm64.txt") outputs, and every vector way here the same"
