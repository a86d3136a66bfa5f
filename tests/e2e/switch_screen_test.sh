#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Alt+Enter and F11 while the demo plays in a window on a 1920 x 1080 desktop (openbox), as a person
# would press them: each takes the window to full screen at the desktop's own resolution (the mode
# never changes; the picture is the frame scaled by the sharp rule, 1440 x 1080 at x 240 on black)
# and back to its 800 x 600 at the place it had. The frame shown after each switch is the one the
# clock is due for: it lags the clock as much as before the switch (no frame skipped or repeated
# shows as a lag that grows or shrinks by whole frames; a busy machine is allowed 15). Escape still
# ends with 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox

vk_make_demo
vk_start_xvfb 24 1920x1080
vk_start_openbox
mode=$(xrandr --current)

# lag FRAME SHOT_NS: how many frames FRAME is behind the clock's count at SHOT_NS.
lag() { echo $((($2 - started) * 60 / 1000000000 - $1)); }

# Checks that the lag now ($1) is within 15 frames of the first one seen.
same_lag() {
  local what=$1 now=$2
  [ $((now > first_lag ? now - first_lag : first_lag - now)) -le 15 ] ||
    fail "$what: the frame shown lags the clock by $now frames, $first_lag before"
}

# "X Y WIDTH HEIGHT" of the window's client.
geometry() { xwininfo -id "$window" | awk '/Absolute upper-left [XY]|^ *Width:|^ *Height:/ { v = v (v == "" ? "" : " ") $NF } END { print v }'; }

# settled WIDTH WHAT: the window is WIDTH wide, and half a second has passed since.
settled() {
  vk_wait_for 5 sh -c "xwininfo -id $window | grep -q 'Width: $1'" || fail "$2: the window did not become $1 wide"
  sleep 0.5
}

in_window() {
  local what=$1 shot found
  settled 800 "$what"
  [ "$(geometry)" = "$place" ] || fail "$what: the window is at $(geometry), not at $place"
  vk_stamp shot
  vk_screenshot "$window" "$work/shot.rgb"
  found=$(vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started" "$shot")" $length 1500) ||
    fail "$what: the window shows no frame of the demo"
  [ -n "${first_lag:-}" ] || first_lag=$(lag "${found% *}" "$shot")
  same_lag "$what" "$(lag "${found% *}" "$shot")"
  echo "ok   $what: the window at $place plays frame ${found% *}, $(lag "${found% *}" "$shot") frames behind the clock"
}

full_screen() {
  local what=$1 shot judged
  settled 1920 "$what"
  [ "$(xrandr --current)" = "$mode" ] || fail "$what: the display's mode changed: $(vk_screen_size)"
  vk_stamp shot
  vk_screenshot root "$work/full.rgb"
  judged=$("$tool" sharp "$work/full.rgb" 1920 240 0 1440 1080 1 "$(vk_frames_due "$started" "$shot")" 4) ||
    fail "$what: the screen is not a frame scaled by the sharp rule, centred on black"
  same_lag "$what" "$(lag "${judged% *}" "$shot")"
  echo "ok   $what: full screen at $(vk_screen_size), frame ${judged% *} sharp (off by at most ${judged#* }), $(lag "${judged% *}" "$shot") frames behind"
}

press() { xdotool windowactivate --sync "$window" key "$1" 2>/dev/null; }

vk_start_velkor "$demo" --window
vk_stamp started
window=$(vk_find_window)
vk_wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || fail "the demo window does not get the focus"
place=$(geometry)
in_window "--window"
for key in F11 alt+Return; do
  press "$key"
  full_screen "$key from the window"
  press "$key"
  in_window "$key from full screen"
done
press Escape
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "Escape: exit $vk_status, not 0"
[ "$(xrandr --current)" = "$mode" ] || fail "the display's mode is $(vk_screen_size) after the end"
echo PASS
