#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a frame costs in the Windows build under Wine, beside the Linux build of the same compiler
# (gcc 12, mingw-w64 and Debian's), measured in one run: each build's unit test that draws the
# 3000 frames of the cycle against the stored hashes, timed by GoogleTest itself (so Wine's start
# is not counted), ROUNDS times each, alternating, the median of each taken. Prints the mean frame
# of both and their ratio (the goal: within 1.2).
# Usage: bench/windows_frame_cost.sh [LINUX_BUILD [WINDOWS_BUILD [ROUNDS]]]   (build-test, build-windows, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath -m "${1:-$root/build-test}")
windows=$(realpath -m "${2:-$root/build-windows}")
rounds=${3:-3}
command -v wine >/dev/null || { echo "SKIP: wine is not installed (scripts/setup windows)"; exit 77; }
for tests in "$linux/velkor_tests" "$windows/velkor_tests.exe" "$windows/wine-prefix/system.reg"; do
  [ -f "$tests" ] || { echo "FAIL: no $tests: build it first" >&2; exit 1; }
done
work=$(mktemp -d)
# A copy of the Wine prefix that building the tree made, of its own: the tests copy it meanwhile.
# shellcheck source=../cmake/wine-environment.sh
. "$root/cmake/wine-environment.sh"
velkor_wine_environment "$work/wine"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
cp -a "$windows/wine-prefix" "$WINEPREFIX"
filter=--gtest_filter=RenderFrame.DrawsTheFramesOfTheStoredHashes

# milliseconds COMMAND...: GoogleTest's time for the one test (a Windows program ends its lines with CR LF).
milliseconds() {
  "$@" "$filter" 2>/dev/null | tr -d '\r' | sed -n 's/^\[       OK \] RenderFrame.DrawsTheFramesOfTheStoredHashes (\([0-9]*\) ms)$/\1/p' | grep .
}
: >"$work/linux" && : >"$work/windows"
for ((round = 0; round < rounds; round++)); do
  milliseconds "$linux/velkor_tests" >>"$work/linux" || { echo "FAIL: the Linux build's test did not pass" >&2; exit 1; }
  (cd "$work" && milliseconds wine "$windows/velkor_tests.exe") >>"$work/windows" ||
    { echo "FAIL: the Windows build's test did not pass under Wine" >&2; exit 1; }
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
awk -v l="$(median "$work/linux")" -v w="$(median "$work/windows")" 'BEGIN {
  printf "mean frame: Linux %.3f ms, Windows under Wine %.3f ms (3000 frames, median of the rounds)\n", l / 3000, w / 3000
  printf "ratio Windows / Linux: %.2f (goal: at most 1.2)\n", w / l
}'
