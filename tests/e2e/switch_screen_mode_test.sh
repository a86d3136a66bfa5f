#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On the dummy Xorg, where modes really switch (1024 x 768 desktop): Yes switches to the real
# 800 x 600 mode; Alt+Enter from there puts the desktop's mode back first, and the demo plays on in
# an 800 x 600 window on the screen; Alt+Enter again is full screen without a mode switch, the
# picture sharp over the whole 1024 x 768. --fullscreen --desktop never switches the mode (before,
# during, after). Escape ends each with 0, the desktop at 1024 x 768.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox

vk_make_demo
vk_start_xorg_dummy
vk_start_openbox
[ "$(vk_screen_size)" = 1024x768 ] || fail "the desktop is $(vk_screen_size), not 1024x768"

press() { xdotool windowactivate --sync "$window" key "$1" 2>/dev/null; }

# The whole 1024 x 768 screen is a frame scaled by the sharp rule, the mode unchanged.
sharp_desktop() {
  local what=$1 judged
  vk_wait_for 5 sh -c "xwininfo -id $window | grep -q 'Width: 1024'" || fail "$what: the window is not full screen"
  # The picture starts with the music, a few tenths of a second after the window at the most.
  local tries=0
  until sleep 0.5 && vk_screenshot root "$work/full.rgb" &&
    judged=$("$tool" sharp "$work/full.rgb" 1024 0 0 1024 768 1 "$(vk_frames_due "$started")" 4); do
    tries=$((tries + 1))
    [ $tries -lt 4 ] || fail "$what: the screen is not a frame scaled by the sharp rule"
  done
  [ "$(vk_screen_size)" = 1024x768 ] || fail "$what: the display switched to $(vk_screen_size)"
  echo "ok   $what: full screen at 1024x768, frame ${judged% *} sharp (off by at most ${judged#* })"
}

ends_with_escape() {
  press Escape
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$1, Escape: exit $vk_status, not 0"
  [ "$(vk_screen_size)" = 1024x768 ] || fail "$1: the display is left at $(vk_screen_size)"
  echo "ok   $1: Escape ends with 0, the desktop at 1024x768"
}

vk_start_velkor "$demo"
xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
vk_stamp started
vk_wait_for 10 sh -c "xrandr --current | grep -q 'current 800 x 600'" || fail "Yes: the display was not switched to 800 x 600"
window=$(vk_find_window)
sleep 1
press alt+Return
vk_wait_for 5 sh -c "xrandr --current | grep -q 'current 1024 x 768'" || fail "Alt+Enter: the desktop's mode did not come back"
vk_wait_for 5 sh -c "xwininfo -id $window | grep -q 'Width: 800'" || fail "Alt+Enter: no 800 x 600 window"
read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x, $NF }')
if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + 800)) -gt 1024 ] || [ $((y + 600)) -gt 768 ]; then
  fail "Alt+Enter: the window at $x, $y is not on the screen"
fi
sleep 0.5
vk_screenshot "$window" "$work/shot.rgb"
found=$(vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" $length 1500) || fail "Alt+Enter: the window shows no frame of the demo"
echo "ok   Yes, then Alt+Enter: the desktop's 1024x768 back, the window at $x, $y plays frame ${found% *}"
press alt+Return
sharp_desktop "Alt+Enter again"
ends_with_escape "Yes and two switches"

mode=$(xrandr --current)
vk_start_velkor "$demo" --fullscreen --desktop
vk_stamp started
window=$(vk_find_window)
sharp_desktop "--fullscreen --desktop"
[ "$(xrandr --current)" = "$mode" ] || fail "--fullscreen --desktop: the display's modes changed"
ends_with_escape "--fullscreen --desktop"
echo PASS
