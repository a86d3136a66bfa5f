#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reliability, group 4: the whole demo with the real tune: it keeps running to the end, ends with
# the music, and the last frame seen shows the countdown at 0:00.0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox mpg123
rel_start 4 "the whole tune"

group_long_run() {
  local demo="$work/demo" tune="$VELKOR_SOURCE/assets/tune1_g.mp3"
  mkdir -p "$demo"
  ln -s "$tune" "$demo/tune1_g.mp3"
  local length
  length=$(rel_length_ms "$tune")
  vk_start_xvfb 24
  vk_start_openbox
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local answered window
  answered=$vk_clicked_ns
  window=$(vk_find_window)
  # Until shortly before the end, only check that it keeps running (in short steps, so that a
  # signal to this group is handled at once).
  while [ "$(ms_between "$answered" "$(now)")" -lt $((length - 1500)) ]; do
    kill -0 "$vk_pid" 2>/dev/null || fail "the demo ended $(ms_between "$answered" "$(now)") ms into $length ms of music"
    sleep 0.1
  done
  # Screenshots until the window is gone (at most until 10 s after the music); the last four are kept.
  local i=0
  while kill -0 "$vk_pid" 2>/dev/null && [ "$(ms_between "$answered" "$(now)")" -lt $((length + 10000)) ]; do
    if timeout 5 xwd -silent -id "$window" >"$work/final.xwd" 2>/dev/null; then
      mv "$work/final.xwd" "$work/final_$((i % 4)).xwd"
      i=$((i + 1))
    fi
  done
  vk_wait_exit 10
  local took
  took=$(ms_between "$answered" "$vk_exit_ns")
  [ "$vk_status" -eq 0 ] || fail "the whole tune: exit $vk_status, not 0"
  # The dummy audio driver takes samples at real time only roughly: it sleeps whole milliseconds per
  # buffer (92 for 92.9), and a busy machine wakes it late.
  { [ "$took" -ge $((length - length / 50)) ] && [ "$took" -le $((length + length / 50 + 500)) ]; } ||
    fail "the whole tune: ended $took ms after the answer, music $length ms"
  [ $i -gt 0 ] || fail "no screenshot was taken in the last second"
  # The last screenshot that holds a whole frame shows 0:00.0 (Position = Length): the capture with
  # a 1 ms music length shows that countdown in every frame past the first.
  local k shot="" frame=""
  for ((k = i - 1; k >= 0 && k >= i - 4; k--)); do
    if convert "xwd:$work/final_$((k % 4)).xwd" -depth 8 "rgb:$work/last.rgb" 2>/dev/null &&
      [ "$(stat -c %s "$work/last.rgb")" -eq $((800 * 600 * 3)) ]; then
      shot=$work/last.rgb
      break
    fi
  done
  [ -n "$shot" ] || fail "none of the last screenshots holds a frame"
  # The frame clock follows the music as it is heard (the dummy driver's roughly real time
  # included): at its end, about 60 frames a second of the music's length.
  local expected=$((length * 60 / 1000)) hash
  hash=$("$tool" hash "$shot")
  frame=$(timeout 120 "$capture" --from $((expected - 60)) --to $((expected + 20)) --length-ms 1 --hash |
    awk -v h="$hash" '$2 == h && !found { print $1; found = 1 }')
  [ -n "$frame" ] || fail "the last frame seen is not frame $((expected - 60))..$((expected + 20)) at 0:00.0"
  rel_row 4.1 "whole tune ($length ms of music, dummy audio): the last frame seen is frame $frame with the countdown at 0:00.0 ($length ms x 60 / s = $expected)" \
    "$vk_status" "$took ms after No"
}

group_long_run
rel_finish
