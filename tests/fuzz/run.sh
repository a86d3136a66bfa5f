#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the music path for SECONDS (60): velkor-music-fuzz from BUILD_DIR (a build configured with
# -DVELKOR_FUZZ=ON, as ./test makes build-fuzz) starts from a seed corpus that sox and lame make
# here (whole files of every kind the player meets, a tagged one and a cut one) and from what
# earlier runs in BUILD_DIR found interesting. Prints libFuzzer's count of executions; exit 1 on a
# finding, whose input is left in BUILD_DIR/fuzz-findings and named.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
fuzzer="$build/velkor-music-fuzz"
[ -x "$fuzzer" ] || { echo "FAIL: $fuzzer is not built" >&2; exit 1; }
for tool in sox lame; do command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed for the seeds" >&2; exit 1; }; done

seeds="$build/fuzz-seeds" corpus="$build/fuzz-corpus" findings="$build/fuzz-findings"
rm -rf "$seeds" "$findings"
mkdir -p "$seeds" "$corpus" "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seed NAME SOX_FORMAT LAME_OPTIONS: a third of a second of two tones. The seeds are a matrix of
# sample rates, channels and bit rates, so sox and lame are called here with each, rather than
# through the end-to-end tests' vk_make_tune (music of a length, in one format).
seed() {
  local format options
  read -r -a format <<<"$2"
  read -r -a options <<<"$3"
  sox -n "${format[@]}" "$work/tone.wav" synth 0.15 sine 440 : synth 0.15 sine 880 gain -6 2>/dev/null
  lame --quiet "${options[@]}" "$work/tone.wav" "$seeds/$1.mp3"
}
seed cbr "-r 44100 -c 2" "-b 32"
seed vbr "-r 44100 -c 2" "-V 6"
seed bare "-r 44100 -c 2" "-t -b 32"
seed 48k "-r 48000 -c 2" "-b 32"
seed 22k-mono "-r 22050 -c 1" "-b 16"
seed 8k-mono "-r 8000 -c 1" "-b 8"
seed 32k-mono "-r 32000 -c 1" "-b 32"
# A small ID3 tag in front, and a file cut in the middle of a frame.
{ printf 'ID3\003\000\000\000\000\000\012TIT2\000\000\000\000\000\000'; cat "$seeds/cbr.mp3"; } >"$seeds/tagged.mp3"
head -c $(($(stat -c %s "$seeds/vbr.mp3") * 2 / 3)) "$seeds/vbr.mp3" >"$seeds/cut.mp3"

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" "$seeds" >"$work/log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
found=$(find "$findings" -type f | head -n 1)
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
  tail -n 40 "$work/log" >&2
  echo "FAIL: the music fuzzer found a fault after ${runs:-?} executions${found:+: the input is $found}" >&2
  exit 1
fi
echo "ok   music fuzzer: ${runs:-?} executions in $seconds s from $(find "$seeds" -type f | wc -l) seeds, corpus $(find "$corpus" -type f | wc -l) inputs, no finding"
