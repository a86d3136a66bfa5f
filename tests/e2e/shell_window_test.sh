#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The windowed demo under a window manager, driven as a person would: answer No, see the demo's
# frames in an 800 x 600 window that cannot be resized, stop presenting while another window has
# the focus, ignore other keys, and end with Escape, with the window's close request, with a close
# request on the question itself, each with exit code 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox wmctrl xmessage

demo="$work/demo"
mkdir -p "$demo"
length=30000
vk_make_tune "$demo/tune1_g.mp3" 30
vk_start_xvfb 24
vk_start_openbox

answer_no() {
  vk_start_velkor "$demo"
  vk_stamp started
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  window=$(vk_find_window)
}

answer_no
info=$(xwininfo -id "$window")
{ echo "$info" | grep -q 'Width: 800' && echo "$info" | grep -q 'Height: 600'; } || fail "the client area is not 800 x 600: $info"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
{ echo "$hints" | grep -q 'minimum size: 800 by 600' && echo "$hints" | grep -q 'maximum size: 800 by 600'; } ||
  fail "the window can be resized: $hints"
vk_wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || fail "the demo window does not get the focus"

# What is on the screen is a frame that velkor-capture renders.
sleep 1
vk_screenshot "$window" "$work/shot.rgb"
found=$(vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" $length) ||
  fail "the window shows no frame of the demo"
[ "${found% *}" -gt 1 ] || fail "the window shows frame ${found% *}"

# Another window takes the focus: nothing is presented until the demo has it back.
vk_expect_still_without_focus "$window" xmessage xmessage -geometry +0+0 focus
vk_screenshot "$window" "$work/active.rgb"
cmp -s "$work/inactive2.rgb" "$work/active.rgb" && fail "presenting did not resume with the focus"
kill "${vk_pids[-1]}" 2>/dev/null || true

# Keys other than Escape change nothing; Escape ends the demo.
xdotool key --window "$window" space Return a 2>/dev/null
sleep 0.5
kill -0 "$vk_pid" || fail "a key other than Escape ended the demo"
xdotool key --window "$window" Escape
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "Escape: exit $vk_status, not 0"

# The window manager's close request.
answer_no
wmctrl -c 'Velkor by Nubo'
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "close request: exit $vk_status, not 0"

# Closing the question box counts as Cancel.
vk_start_velkor "$demo"
vk_find_box "Velkor by Nubo" >/dev/null
wmctrl -c 'Velkor by Nubo'
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "closing the question: exit $vk_status, not 0"
! vk_demo_windows >/dev/null || fail "a window showed after the question was closed"
echo PASS
