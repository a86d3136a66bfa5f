#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a frame costs on arm64, in instructions, counted by a qemu-user plugin (bench/qemu): the
# capture tool of an arm64 build draws FRAMES frames of the cycle (3000, the whole of it) with the
# countdown, and once a single frame; the difference over FRAMES - 1 is the cost of a frame, free of
# the start-up. Instruction counts do not depend on how busy the machine is. Prints the count per
# frame and its ratio to the goal of 10 million (a Raspberry Pi 5 draws about that in 5 ms).
# Usage: bench/arm64_frame_cost.sh [ARM64_BUILD [FRAMES]]   (ARM64_BUILD: build-pkg-arm64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-pkg-arm64}" && pwd)
frames=${2:-3000}
for command in qemu-aarch64 g++; do
  command -v "$command" >/dev/null || { echo "SKIP: $command is not installed (scripts/setup test)"; exit 77; }
done
[ -x "$build/velkor-capture" ] || { echo "FAIL: no arm64 build at $build: build the packages first (scripts/package)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -shared -fPIC "$root/bench/qemu/count_instructions.cpp" -o "$work/libcount_instructions.so"

# count LAST: instructions of a capture of frames 1..LAST.
count() {
  qemu-aarch64 -L /usr/aarch64-linux-gnu -plugin "$work/libcount_instructions.so" -d plugin \
    "$build/velkor-capture" --from 1 --to "$1" --length-ms 150000 2>&1 | sed -n 's/^instructions //p'
}
one=$(count 1)
all=$(count $((frames + 1)))
if [ -z "$one" ] || [ -z "$all" ]; then echo "FAIL: the plugin counted nothing" >&2; exit 1; fi
awk -v one="$one" -v all="$all" -v n="$frames" 'BEGIN {
  per = (all - one) / n
  printf "arm64_frame_cost: %d frames, %.2f million instructions per frame (%.2f x the 10 million goal)\n",
         n, per / 1e6, per / 1e7 }'
