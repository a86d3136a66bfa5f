#!/usr/bin/env bash
# Full screen on an X server that can really switch modes (Xorg with the dummy driver): Yes switches
# the display to 800 x 600 and the whole screen shows the demo's frames; Escape, the music's end
# and SIGINT each give the desktop its 1024 x 768 back and end with exit code 0. Runs with and
# without a window manager.
source "$(dirname "$0")/lib.sh"

# A tune long enough for the checks made while it plays (a busy machine takes seconds for them), and
# a short one for the music's end.
demo="$work/demo" short="$work/short"
mkdir -p "$demo" "$short"
vk_make_tune "$demo/tune1_g.mp3" 30
vk_make_tune "$short/tune1_g.mp3" 3
vk_start_xorg_dummy

screen_size() { xrandr --current | awk '/current/ { sub(",", "", $10); print $8 "x" $10; exit }'; }
[ "$(screen_size)" = 1024x768 ] || fail "the desktop is $(screen_size), not 1024x768"

answer_yes() {
  vk_start_velkor "${1:-$demo}"
  started=$SECONDS
  xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
  vk_wait_for 10 sh -c "xrandr --current | grep -q 'current 800 x 600'" || fail "the display was not switched to 800 x 600"
}

# Without a window manager: the whole screen is a frame of the demo; Escape restores the desktop.
answer_yes
sleep 1
vk_screenshot root "$work/shot.rgb"
[ "$(stat -c %s "$work/shot.rgb")" -eq $((800 * 600 * 3)) ] || fail "the screen is not 800 x 600"
frame=$(vk_match_frame "$work/shot.rgb" 30000 $(((SECONDS - started + 2) * 60))) || fail "the screen shows no frame of the demo"
window=$(vk_find_window)
xdotool key --window "$window" Escape
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "Escape: exit $vk_status, not 0"
[ "$(screen_size)" = 1024x768 ] || fail "Escape left the display at $(screen_size)"

# With a window manager: the music's end, then SIGINT.
vk_start_openbox
answer_yes "$short"
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "end of the music: exit $vk_status, not 0"
[ "$(screen_size)" = 1024x768 ] || fail "the end of the music left the display at $(screen_size)"

answer_yes
kill -INT "$vk_pid"
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "SIGINT: exit $vk_status, not 0"
[ "$(screen_size)" = 1024x768 ] || fail "SIGINT left the display at $(screen_size)"
echo PASS
