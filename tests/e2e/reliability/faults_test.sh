#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reliability, group 3: faults. The X server killed and the window destroyed during the run (the
# program ends at once, with 1, no hang, no core file); then one windowed run that is minimised,
# loses the focus and is stopped for half a second, and shows the frame the schedule says after
# each; Escape still ends it.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox xlogo
rel_start 3 faults
vk_start_xvfb 24
vk_start_openbox

# A demo that ends abnormally: promptly, with exit code 1 rather than a signal, without a core file
# and without anything left running.
# Sets $took (ms).
abnormal_end_checks() {
  local what=$1 dir=$2 triggered=$3
  vk_wait_exit 10
  took=$(ms_between "$triggered" "$vk_exit_ns")
  [ "$vk_status" -lt 128 ] || fail "$what: the program died of signal $((vk_status - 128))"
  [ "$vk_status" -eq 1 ] || fail "$what: exit $vk_status, not 1"
  [ "$took" -le 2000 ] || fail "$what: the program took $took ms to end"
  if compgen -G "$dir/core*" >/dev/null; then fail "$what: a core file was written"; fi
  local left
  left=$(vk_processes_in "$dir")
  if [ -n "$left" ]; then fail "$what: process ${left%% *} is left running"; fi
}

group_faults() {
  local demo="$work/demo" length=60000
  mkdir -p "$demo"
  vk_make_tune "$demo/tune1_g.mp3" 60
  # A crash would leave a core file here.
  ulimit -c unlimited 2>/dev/null || true

  # The X server killed during the run, on a server of its own; the other cases use the group's.
  local shared_display=$DISPLAY
  vk_start_xvfb 24
  local xserver=${vk_pids[-1]}
  vk_start_openbox
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  vk_find_window >/dev/null
  sleep 1
  local killed took
  killed=$(now)
  kill -KILL "$xserver"
  # A killed server leaves its socket behind; once nobody listens on it, it goes.
  timeout 5 tail -s 0.05 --pid="$xserver" -f /dev/null || true
  if ! grep -q " /tmp/.X11-unix/X${DISPLAY#:}\$" /proc/net/unix; then rm -f "/tmp/.X11-unix/X${DISPLAY#:}"; fi
  abnormal_end_checks "X server killed" "$demo" "$killed"
  rel_row 3.1 "X server killed (SIGKILL) during the run: ends at once, no hang, no core" "$vk_status" "$took ms after the kill"
  export DISPLAY=$shared_display

  # The window destroyed by another client: Xlib reports BadWindow and ends the program.
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local window
  window=$(vk_find_window)
  sleep 1
  killed=$(now)
  xdotool windowclose "$window" 2>/dev/null
  abnormal_end_checks "window destroyed" "$demo" "$killed"
  rel_row 3.2 "window destroyed by another client (xdotool windowclose): ends at once, no hang, no core" "$vk_status" "$took ms after it"

  # One run, windowed under openbox: the frame shown always is the one the schedule says.
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local answered
  answered=$vk_clicked_ns
  window=$(vk_find_window)
  sleep 1
  local t0 n0 d0 found
  t0=$(rel_shot "$window" "$work/shot0.rgb")
  found=$(vk_frame_of "$work/shot0.rgb" 1 $(($(ms_between "$answered" "$t0") * 60 / 1000 + 60)) $length 1500) ||
    fail "the window shows no frame of the demo"
  read -r n0 d0 <<<"$found"
  # expect_frame SHOT AT WHAT: the frame in SHOT, taken at AT, against the schedule since shot 0.
  expect_frame() {
    local shot=$1 at=$2 what=$3 expected frame
    expected=$((n0 + ($2 - t0) * 60 / 1000000000))
    found=$(vk_frame_of "$shot" $((expected - 40)) $((expected + 40)) $length 1500 "$d0") ||
      fail "$what: the window shows no frame within 40 of frame $expected, where the schedule is"
    read -r frame _ <<<"$found"
    { [ "$frame" -ge $((expected - 6)) ] && [ "$frame" -le $((expected + 6)) ]; } ||
      fail "$what: frame $frame is shown where the schedule says $expected"
    echo "$frame $expected"
  }

  # Minimised for a second, then restored.
  xdotool windowminimize --sync "$window" 2>/dev/null
  vk_wait_for 5 sh -c "xprop -id $window WM_STATE | grep -q Iconic" || fail "the window was not minimised"
  sleep 1
  kill -0 "$vk_pid" || fail "minimising ended the demo"
  xdotool windowactivate --sync "$window" 2>/dev/null
  sleep 0.3
  local at pair
  at=$(rel_shot "$window" "$work/restored.rgb")
  pair=$(expect_frame "$work/restored.rgb" "$at" "after restoring")
  rel_row 3.3 "minimised 1 s, restored: frame ${pair% *} shown, schedule says ${pair#* }" running -

  # Focus taken by another client: nothing is presented until the demo has it back.
  vk_expect_still_without_focus "$window" xlogo xlogo -geometry 100x100-0-0
  at=$(rel_shot "$window" "$work/refocused.rgb")
  pair=$(expect_frame "$work/refocused.rgb" "$at" "after the focus came back")
  rel_row 3.4 "focus taken by xlogo: picture still for 0.5 s; focus back: frame ${pair% *}, schedule says ${pair#* }" running -
  kill -TERM "${vk_pids[-1]}"

  # The process stopped for half a second: the overdue frames follow at once (no frame lost), then
  # the 60 Hz spacing resumes (no frames ahead of the schedule either).
  kill -STOP "$vk_pid"
  sleep 0.5
  kill -CONT "$vk_pid"
  sleep 0.3
  at=$(rel_shot "$window" "$work/stalled.rgb")
  pair=$(expect_frame "$work/stalled.rgb" "$at" "0.3 s after SIGCONT")
  local caught=$pair
  sleep 1
  at=$(rel_shot "$window" "$work/resumed.rgb")
  pair=$(expect_frame "$work/resumed.rgb" "$at" "1.3 s after SIGCONT")
  rel_row 3.5 "SIGSTOP 0.5 s, SIGCONT: 0.3 s later frame ${caught% *} (schedule ${caught#* }), 1 s later ${pair% *} (schedule ${pair#* })" running -

  local pressed
  kill -0 "$vk_pid" 2>/dev/null || fail "the demo ended before Escape"
  xdotool key --window "$window" Escape
  pressed=$(now)
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "Escape after the faults: exit $vk_status, not 0"
  vk_no_leftovers "$demo" tune1_g.mp3
  rel_row 3.6 "Escape after minimise, focus loss and stall" "$vk_status" "$(ms_between "$pressed" "$vk_exit_ns") ms after Escape"
}

group_faults
rel_finish
