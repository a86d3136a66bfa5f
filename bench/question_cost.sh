#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The time from the program's start to its "Fullscreen?" question on the screen, against the same
# start showing SDL's own message box instead (bench/sdl_question_peer.cpp), in turns, ROUNDS (9)
# times each, under a bare Xvfb: from the moment each is started to the moment the X server maps
# its first window (the box; the demo's window is made hidden). Prints the medians and their
# ratio (ours over SDL's: below 1, ours comes sooner).
# Usage: bench/question_cost.sh [BUILD_DIR [ROUNDS]]   (BUILD_DIR: build-test)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
rounds=${2:-9}
vk_require_desktop xev stdbuf
peer="$VELKOR_BUILD/velkor-sdl-question-peer"
[ -x "$peer" ] || fail "no $peer (built with the benchmarks)"

vk_make_demo
vk_start_xvfb

# mapped_after COMMAND: milliseconds from starting COMMAND in the demo's folder to the first window
# the X server maps, then COMMAND is ended.
# shellcheck disable=SC2154 # $demo is vk_make_demo's
mapped_after() {
  local started mapped line
  coproc MAPS { exec stdbuf -oL xev -root -event substructure; }
  local watcher=$MAPS_PID
  # xev is listening once it has printed its first line or had a moment.
  sleep 0.3
  started=$EPOCHREALTIME
  (cd "$demo" && exec env SDL_AUDIODRIVER=dummy "$1" >/dev/null 2>&1) &
  local program=$!
  while read -r -t 10 line <&"${MAPS[0]}"; do [[ $line == MapNotify* ]] && break; done
  mapped=$EPOCHREALTIME
  kill -TERM "$program" 2>/dev/null || true
  vk_await_or_kill "$program"
  kill -TERM "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  awk -v a="$started" -v b="$mapped" 'BEGIN { printf "%d\n", (b - a) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/ours"
: >"$work/sdl"
for ((round = 0; round < rounds; round++)); do
  mapped_after "$velkor" >>"$work/ours"
  mapped_after "$peer" >>"$work/sdl"
done
ours=$(median <"$work/ours")
sdl=$(median <"$work/sdl")
awk -v o="$ours" -v s="$sdl" -v n="$rounds" 'BEGIN {
  printf "question_cost: median of %d, start to the question: ours %d ms, SDL'"'"'s box %d ms: %.2f times SDL'"'"'s\n", n, o, s, o / s }'
