#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A game controller as a Steam Deck's user holds it, through SDL's virtual joystick (a test library
# preloaded into the program plugs it in and presses its buttons: platform/testing/virtual_pad.cpp),
# on X11 (openbox) and on sway with no Xwayland: at the question A presses the focused button (Yes
# when the box opens), B is Cancel and the d-pad moves the focus round the row; while the demo
# plays, B and Back end it with exit 0 and Start switches to full screen and back. A pad plugged in
# while the demo plays answers as one that was there from the start.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox sway
[ -e "${VELKOR_VIRTUAL_PAD:-}" ] || vk_skip "no virtual pad library (built with the tests)"

vk_make_demo
pad_fifo="$work/pad"
mkfifo "$pad_fifo"

# started_with_pad [attach]: the demo started with the pad's library; with "attach", the pad is
# plugged in as the program starts. Commands then go to it with pad.
started_with_pad() {
  VK_WRAP="env LD_PRELOAD=$VELKOR_VIRTUAL_PAD VELKOR_TEST_PAD=$pad_fifo" vk_start_velkor "$demo"
  # Read and write, so that opening never waits for the program's side.
  exec {pad_fd}<>"$pad_fifo"
  if [ "${1:-}" = attach ]; then pad attach; fi
}
pad() { printf '%s\n' "$@" >&"$pad_fd"; }
pad_press() {
  local button
  for button in "$@"; do pad "press $button"; done
}

# The desktop's side, set for each: the question box shown, a key typed to it, the demo's window
# ("X Y WIDTH HEIGHT"), whether it is full screen.
x11_question() { vk_find_box "Velkor by Nubo" >/dev/null; }
x11_key() { xdotool windowactivate --sync "$(vk_find_box "Velkor by Nubo")" key "$1" 2>/dev/null; }
x11_window() {
  local id
  id=$(vk_demo_windows | head -n 1) || return 1
  xwininfo -id "$id" | awk '/Absolute upper-left [XY]|^ *Width:|^ *Height:/ { v = v (v == "" ? "" : " ") $NF } END { print v }'
}
sway_question() { vk_sway_box "Velkor by Nubo" >/dev/null; }
sway_key() { vk_sway_key "$1"; }
sway_window() { vk_sway_window_now | cut -d' ' -f1-4; }

ended_or_windowed() { ! kill -0 "$vk_pid" 2>/dev/null || "${desktop}_window"; }

# What the program did after the answer, into $got: Yes (full screen: Xvfb's lone mode ends it
# with 1; sway gives it the output), No (the 800 x 600 window) or Cancel (exit 0, no window).
answer_taken() {
  local window
  vk_wait_for 15 ended_or_windowed || fail "$desktop: no answer was taken"
  if window=$("${desktop}_window"); then
    case $window in
      *" 800 600") got=No ;;
      *) got=Yes ;;
    esac
    kill -TERM "$vk_pid"
    vk_wait_exit 15
    return
  fi
  vk_wait_exit 15
  case $vk_status in
    1) got=Yes ;;
    0) got=Cancel ;;
    *) fail "$desktop: exit $vk_status after the question" ;;
  esac
}

# A window of WIDTH x HEIGHT ("WIDTH HEIGHT"), soon.
sized() { [[ "$("${desktop}_window")" == *" $1" ]]; }
window_of() { vk_wait_for 10 sized "$1"; }

playing() {
  local what=$1
  if [ "${2:-}" = attach ]; then pad attach; fi
  window_of "800 600" || fail "$desktop, $what: no window of the demo"
  sleep 1
}

run_cases() {
  local buttons expected
  while read -r buttons expected; do
    started_with_pad attach
    "${desktop}_question"
    # shellcheck disable=SC2046 # one word a button
    pad_press $(tr _ ' ' <<<"$buttons")
    answer_taken
    [ "$got" = "$expected" ] || fail "$desktop: ${buttons//_/ } at the question: $got, not $expected"
    printf 'ok   %-6s %-20s %s\n' "$desktop" "${buttons//_/ }" "$got"
  done <<'CASES'
a                 Yes
b                 Cancel
right_a           No
left_a            Cancel
right_right_right_a Yes
down_up_a         Yes
CASES

  # While it plays: B and Back end it, each from a pad plugged in during the demo.
  for button in b back; do
    started_with_pad
    "${desktop}_question"
    "${desktop}_key" n
    playing "$button" attach
    pad_press "$button"
    vk_wait_exit 10
    [ "$vk_status" -eq 0 ] || fail "$desktop, $button while it plays: exit $vk_status, not 0"
    vk_no_leftovers "$demo" tune1_g.mp3
    echo "ok   $desktop: $button, from a pad plugged in while it plays, ends it with 0"
  done

  # Start: to full screen and back to the window.
  started_with_pad attach
  "${desktop}_question"
  pad_press right a
  playing Start
  pad_press start
  window_of "$full_size" || fail "$desktop, Start: the window did not go full screen: $("${desktop}_window")"
  pad_press start
  window_of "800 600" || fail "$desktop, Start again: the window did not come back: $("${desktop}_window")"
  pad_press b
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$desktop, B after Start: exit $vk_status, not 0"
  echo "ok   $desktop: Start to full screen and back, then B ends it"
}

desktop=x11 full_size="1024 768"
vk_start_xvfb
vk_start_openbox
run_cases

vk_stop_started
vk_start_sway 1920x1080 --no-xwayland
export SDL_VIDEODRIVER=wayland
vk_zenity
desktop=sway full_size="1920 1080"
run_cases
[ ! -s "$VK_ZENITY_LOG" ] || fail "zenity was asked: $(cat "$VK_ZENITY_LOG")"
echo PASS
