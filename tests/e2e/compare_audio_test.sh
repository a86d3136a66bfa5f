#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sound tests' judge: velkor-e2e-tool compare-audio on recordings made of pieces of a second of
# noise, each with the fault a sound path can have (a late start, a pause, samples lost or changed,
# too little or too much sound).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

"$tool" random-bytes 7 $((44100 * 4)) >"$work/reference.raw"
silence() { head -c $(($1 * 4)) /dev/zero; }
music() { dd if="$work/reference.raw" bs=64K iflag=skip_bytes,count_bytes skip=$(($1 * 4)) count=$(($2 * 4)) status=none; }

# check NAME MAX_MISSED_MS MAX_PAUSED_MS EXPECTED RECORDING...: the pieces, one per argument (a
# command line), make the recording; EXPECTED is the tool's whole answer, on stdout or stderr.
check() {
  local name=$1 missed=$2 paused=$3 expected=$4 piece answer
  shift 4
  for piece in "$@"; do eval "$piece"; done >"$work/recording.raw"
  answer=$("$tool" compare-audio "$work/reference.raw" "$work/recording.raw" "$missed" "$paused" 2>&1) || true
  [ "$answer" = "$expected" ] || fail "$name: \"$answer\", not \"$expected\""
  echo "ok   $name: $answer"
}

check "the music whole, silence around it" 50 0 "1000.0 0.0 0 0.0" \
  "silence 4410" "music 0 44100" "silence 4410"
check "the first 10 ms not heard" 50 0 "990.0 10.0 0 0.0" \
  "silence 4410" "music 441 43659" "silence 4410"
check "the first 10 ms not heard, 5 allowed" 5 0 "the recording misses the first 10.0 ms" \
  "silence 4410" "music 441 43659" "silence 4410"
check "a pause, none allowed" 50 0 "the recording differs from the decoded file 453.5 ms into it" \
  "silence 4410" "music 0 20000" "silence 2205" "music 20000 24100" "silence 4410"
check "a pause" 50 500 "1000.0 0.0 1 50.0" \
  "silence 4410" "music 0 20000" "silence 2205" "music 20000 24100" "silence 4410"
check "two pauses, one before the block that places the recording" 50 500 "1000.0 0.0 2 60.0" \
  "silence 4410" "music 0 1000" "silence 441" "music 1000 30000" "silence 2205" "music 31000 13100" "silence 4410"
check "pauses longer than allowed" 50 500 "the music paused 2 times, 600.0 ms in all" \
  "silence 4410" "music 0 20000" "silence 13230" "music 20000 10000" "silence 13230" "music 30000 14100" \
  "silence 4410"
check "a pause that loses what came next" 50 500 "the recording differs from the decoded file 453.5 ms into it" \
  "silence 4410" "music 0 20000" "silence 660" "music 20182 23918" "silence 4410"
check "one sample changed" 50 500 "the recording differs from the decoded file 680.3 ms into it" \
  "silence 4410" "music 0 30000" "printf '\\x01\\x00\\x00\\x00'" "music 30001 14099" "silence 4410"
check "the recording stops early" 50 500 "only 680.3 ms of 1000.0 were recorded" \
  "silence 4410" "music 0 30000" "silence 4410"
check "sound after the music" 50 500 "sound after the music" \
  "silence 4410" "music 0 44100" "silence 441" "music 0 4410"
check "sound before the music" 50 500 "sound before the music" \
  "music 40000 4100" "silence 441" "music 0 44100" "silence 4410"
check "silence" 50 500 "the recording is silent" "silence 44100"
echo PASS
