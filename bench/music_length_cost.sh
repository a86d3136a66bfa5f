#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the music's length costs the program: the time from its start to the "Fullscreen?" question
# and its peak resident memory while it plays, with MP3s of 2 minutes, 30 minutes and 3 hours. The
# files are made here: a 2-minute tone (vk_make_tune), without an info frame, repeated (MPEG
# frames are independent, so copies in a row are one longer file). Each case runs ROUNDS (3)
# times; the best time and the largest memory count. Prints each case and its ratios to the
# 2-minute one: a program whose cost grows with the music shows ratios far above 1.
# Usage: bench/music_length_cost.sh [BUILD_DIR [ROUNDS [PLAY_SECONDS]]]   (BUILD_DIR: build-test)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
rounds=${2:-3}
play=${3:-3}
vk_require_desktop

vk_make_tune --bare "$work/two.mp3" 120
for minutes in 2 30 180; do
  mkdir -p "$work/$minutes"
  for ((i = 0; i < minutes / 2; i++)); do cat "$work/two.mp3"; done >"$work/$minutes/tune1_g.mp3"
done
vk_start_xvfb

# One run in DIR: sets $ms (from the start to the question) and $kb (peak resident memory).
measure() {
  local dir=$1 started asked window
  sync
  vk_stamp started
  vk_start_velkor "$dir"
  # Polled closely: the time is what is measured.
  until vk_box_ids "Velkor by Nubo" >/dev/null 2>&1; do
    kill -0 "$vk_pid" 2>/dev/null || fail "the program ended before the question with the music of $dir"
    sleep 0.01
  done
  vk_stamp asked
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  window=$(vk_find_window)
  sleep "$play"
  kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$vk_pid/status")
  xdotool key --window "$window" Escape
  vk_wait_exit 30
  ms=$(((asked - started) / 1000000))
}

declare -A best_ms peak_kb
for minutes in 2 30 180; do
  best_ms[$minutes]=999999 peak_kb[$minutes]=0
  for ((round = 0; round < rounds; round++)); do
    measure "$work/$minutes"
    [ "$ms" -lt "${best_ms[$minutes]}" ] && best_ms[$minutes]=$ms
    [ "$kb" -gt "${peak_kb[$minutes]}" ] && peak_kb[$minutes]=$kb
  done
done
echo "music_length_cost: best of $rounds runs, time from start to the question and peak resident memory"
for minutes in 2 30 180; do
  awk -v m="$minutes" -v ms="${best_ms[$minutes]}" -v kb="${peak_kb[$minutes]}" \
      -v ms2="${best_ms[2]}" -v kb2="${peak_kb[2]}" 'BEGIN {
    printf "  %3d min: %5d ms to the question (%.2f x 2 min), %7.1f MB peak (%.2f x 2 min, %+.1f MB)\n",
           m, ms, ms / ms2, kb / 1024, kb / kb2, (kb - kb2) / 1024 }'
done
