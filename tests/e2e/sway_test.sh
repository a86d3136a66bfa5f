#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The demo on sway 1.7 (wlroots), as a sway user meets it, through its Xwayland and through SDL's
# own Wayland backend (SDL_VIDEODRIVER=wayland); the question is the program's own box on either,
# answered by the mouse on Xwayland and by the keyboard on Wayland, and never by zenity (a stand-in
# on the PATH would tell: stubs/zenity). No: sway shows a window only once it has content, so it
# must be black from the start; it floats at 800 x 600 and plays the demo's frames. Yes: sway ignores
# Xwayland's emulated mode and Wayland has none, so the window gets the whole output and the
# picture must fill its height, 4:3 and centred on black: smooth at 1920 x 1080, sharp 2 x 2 blocks
# at 1600 x 1200. Cancel, Escape, the close request, the music's end and SIGTERM end with 0. On
# Wayland also: a closed question, SIGTERM while it is open and an output too small for the mode (a
# message, exit 1).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop sway

demo="$work/demo" short="$work/short"
mkdir -p "$demo" "$short"
length=30000
vk_make_tune "$demo/tune1_g.mp3" 30
vk_make_tune "$short/tune1_g.mp3" 3
vk_start_sway 1920x1080
vk_zenity

# answer DIR REPLY: starts the demo in DIR and answers its question REPLY: Yes, No or Cancel; on
# Wayland also "closed" (a close request to the box) and "wait" (no answer yet).
answer() {
  vk_start_velkor "$1"
  started=$(vk_now_ns)
  if [ "$SDL_VIDEODRIVER" = x11 ]; then
    local button
    case $2 in Yes) button=0 ;; No) button=1 ;; Cancel) button=2 ;; esac
    vk_box_click "$(vk_find_box "Velkor by Nubo")" "$button"
    started=$vk_clicked_ns
    return
  fi
  vk_sway_box "Velkor by Nubo" >/dev/null
  started=$(vk_now_ns)
  case $2 in
    Yes) vk_sway_key y ;;
    No) vk_sway_key n ;;
    Cancel) vk_sway_key Escape ;;
    closed) swaymsg "[pid=$vk_pid] kill" >/dev/null ;;
  esac
}

# The frame a screenshot shows, counted from the answer (a busy machine may lag two seconds, and
# its first frames may come a second after the music has started, which the countdown shows).
shown_frame() {
  local found
  found=$(vk_frame_of "$1" 1 "$(vk_frames_due "$started")" $length 1500) ||
    fail "$backend, $2: the screen shows no frame of the demo"
  echo "${found% *}"
}

ends_with() {
  local what="$backend, $1" triggered=$2 expected=${3:-0}
  vk_wait_exit 15
  [ "$vk_status" -eq "$expected" ] || fail "$what: exit $vk_status, not $expected"
  echo "ok   $what: exit $vk_status $((($(vk_now_ns) - triggered) / 1000000)) ms after it"
}

no_window() {
  if vk_sway_window_now >/dev/null; then fail "$backend, $1: a window of the demo is in sway's tree"; fi
}

for backend in x11 wayland; do
  export SDL_VIDEODRIVER=$backend

  answer "$demo" Cancel
  no_window Cancel
  ends_with Cancel "$started"

  # No: a floating 800 x 600 window that plays; Escape ends it.
  answer "$demo" No
  window=$(vk_sway_window 800x600)
  read -r x y _ _ type _ <<<"$window"
  [ "$type" = floating_con ] || fail "$backend, No: the window is not floating ($type)"
  sleep 1
  vk_sway_screenshot "$work/shot1.rgb" "$x" "$y" 800 600
  first=$(shown_frame "$work/shot1.rgb" No)
  sleep 1
  vk_sway_screenshot "$work/shot2.rgb" "$x" "$y" 800 600
  second=$(shown_frame "$work/shot2.rgb" No)
  [ "$second" -gt "$first" ] || fail "$backend, No: the window does not play (frame $first, then $second)"
  echo "ok   $backend, No: sway shows the window, floating at 800 x 600, and it plays (frames $first, then $second)"
  pressed=$(vk_now_ns)
  vk_sway_key Escape
  ends_with "No, Escape" "$pressed"

  # Yes: the window takes the output; the picture is 1440 x 1080 at x 240, black either side.
  answer "$demo" Yes
  window=$(vk_sway_window 1920x1080)
  read -r _ _ _ _ _ fullscreen <<<"$window"
  [ "$fullscreen" = 1 ] || fail "$backend, Yes: the window is not full screen"
  if [ "$backend" = x11 ]; then
    # Xwayland emulates the mode for our client only, and says so on its window.
    xid=$(swaymsg -t get_tree | jq --argjson pid "$vk_pid" '.. | objects | select(.pid? == $pid and .window? != null) | .window')
    emulated=$(xprop -id "$xid" _XWAYLAND_RANDR_EMU_MONITOR_RECTS)
    [[ "$emulated" == *"= 0, 0, 800, 600" ]] || fail "x11, Yes: Xwayland emulates no 800 x 600 mode: $emulated"
  fi
  sleep 1.5
  vk_sway_screenshot "$work/full.rgb"
  for bar in 0 1680; do
    [ "$("$tool" lit "$work/full.rgb" 1920 $bar 0 240 1080)" -eq 0 ] || fail "$backend, Yes: the border at x $bar is not black"
  done
  lower=$("$tool" lit "$work/full.rgb" 1920 240 720 1440 360)
  right=$("$tool" lit "$work/full.rgb" 1920 1200 0 480 1080)
  if [ "$lower" -eq 0 ] || [ "$right" -eq 0 ]; then
    fail "$backend, Yes: no picture in the lower third ($lower pixels) or on the right ($right)"
  fi
  echo "ok   $backend, Yes: the picture fills the output's height, 4:3, centred on black ($lower and $right pixels lit)"
  closed=$(vk_now_ns)
  swaymsg "[pid=$vk_pid] kill" >/dev/null
  ends_with "Yes, the close request" "$closed"

  # Yes on a 1600 x 1200 output: every pixel a 2 x 2 block, the whole a frame of the demo.
  swaymsg output HEADLESS-1 resolution 1600x1200 >/dev/null
  answer "$demo" Yes
  vk_sway_window 1600x1200 >/dev/null
  sleep 1.5
  vk_sway_screenshot "$work/full.rgb"
  "$tool" unscale "$work/full.rgb" 1600 0 0 2 "$work/unscaled.rgb" ||
    fail "$backend, Yes at 1600 x 1200: the picture is not made of 2 x 2 blocks"
  frame=$(shown_frame "$work/unscaled.rgb" "Yes at 1600 x 1200")
  echo "ok   $backend, Yes at 1600 x 1200: frame $frame, every pixel a sharp 2 x 2 block"
  kill -TERM "$vk_pid"
  ends_with "Yes, SIGTERM" "$(vk_now_ns)"
  swaymsg output HEADLESS-1 resolution 1920x1080 >/dev/null

  answer "$short" No
  vk_sway_window 800x600 >/dev/null
  ends_with "No, the music's end" "$started"
done

# Wayland only: the question closed, and a signal while it waits for its answer.
answer "$demo" closed
no_window "a closed question"
ends_with "a closed question" "$started"
answer "$demo" wait
kill -TERM "$vk_pid"
ends_with "SIGTERM during the question" "$(vk_now_ns)"
vk_no_leftovers "$demo" tune1_g.mp3

# An output smaller than 800 x 600 has no such mode: full screen says so, on stderr and in a box,
# and ends with 1.
swaymsg output HEADLESS-1 resolution 640x480 >/dev/null
answer "$demo" Yes
vk_sway_box velkor >/dev/null
refusal="full screen is not possible: the display offers no 800 x 600 mode in 32-bit colour"
grep -qF "velkor: $refusal" "$work/stderr" || fail "the refusal is not on stderr"
vk_sway_key Return
ends_with "Yes on a 640 x 480 output, OK to the refusal" "$(vk_now_ns)" 1
swaymsg output HEADLESS-1 resolution 1920x1080 >/dev/null
[ ! -s "$VK_ZENITY_LOG" ] || fail "zenity was asked: $(cat "$VK_ZENITY_LOG")"
echo PASS
