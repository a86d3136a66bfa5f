#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's options, used as a person would from a terminal. Refused ones (a scale of 0 or of
# letters, an option that does not exist, a monitor the system does not have) end with exit code 2,
# the option named on stderr with the usage, and nothing shown or left running. --window --scale 3
# asks nothing and opens a 2400 x 1800 window whose every pixel is an exact 3 x 3 block of a frame
# of the demo. --fullscreen --desktop on a 1920 x 1080 desktop never changes the display's mode
# (before, during, after): the screen is the frame scaled by the sharp rule into 1440 x 1080 at
# x 240, black either side; Escape ends with 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox

vk_make_demo

# Escape typed on the focused window, as a person would; exit 0.
escape_ends() {
  local what=$1 window=$2
  xdotool windowactivate --sync "$window" key Escape 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$what, Escape: exit $vk_status, not 0"
}

vk_start_xvfb 24 2560x1920
vk_start_openbox

refused() {
  local expected=$1; shift
  vk_start_velkor "$demo" "$@"
  vk_wait_exit 10
  [ "$vk_status" -eq 2 ] || fail "$*: exit $vk_status, not 2"
  [ "$(head -n 1 "$work/stderr")" = "velkor: $expected" ] || fail "$*: the first line is not 'velkor: $expected'"
  grep -q '^Usage: velkor ' "$work/stderr" || fail "$*: no usage on stderr"
  vk_no_leftovers "$demo" tune1_g.mp3
  echo "ok   $*: exit 2, '$expected' and the usage, nothing left"
}
refused "bad value for --scale: '0' (1 to 8, or auto)" --scale 0
refused "bad value for --scale: 'x' (1 to 8, or auto)" --scale x
refused "unknown option '--bogus'" --bogus
refused "bad value for --display: '99' (this system has 1 monitor)" --display 99

# --help with neither a display nor a runtime directory (a terminal over ssh): the usage and the
# monitors it cannot list on stdout, nothing on stderr (no Wayland display is tried), exit 0.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$velkor" --help >"$work/help" 2>"$work/help.err" ||
  fail "--help without a display: exit $?"
{ grep -q '^Usage: velkor ' "$work/help" && grep -q '^Monitors: none found' "$work/help"; } || fail "--help: no usage or monitors"
[ ! -s "$work/help.err" ] || fail "--help without a display wrote to stderr: $(cat "$work/help.err")"
echo "ok   --help without a display or runtime directory: the usage, nothing on stderr"

# --window --scale 3: no question; 2400 x 1800 of exact 3 x 3 blocks.
vk_start_velkor "$demo" --window --scale 3
started=$(vk_now_ns)
window=$(vk_find_window)
info=$(xwininfo -id "$window")
{ echo "$info" | grep -q 'Width: 2400' && echo "$info" | grep -q 'Height: 1800'; } || fail "--scale 3: the client is not 2400 x 1800: $info"
! vk_box_ids "Velkor by Nubo" >/dev/null || fail "--window: the question was asked"
vk_wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || fail "--scale 3: the window does not get the focus"
sleep 1
vk_screenshot "$window" "$work/shot.rgb"
"$tool" unscale "$work/shot.rgb" 2400 0 0 3 "$work/unscaled.rgb" || fail "--scale 3: the picture is not made of 3 x 3 blocks"
found=$(vk_frame_of "$work/unscaled.rgb" 1 "$(vk_frames_due "$started")" $length 1500) || fail "--scale 3: the window shows no frame of the demo"
echo "ok   --window --scale 3: a 2400 x 1800 window, frame ${found% *} in exact 3 x 3 blocks"
escape_ends "--scale 3" "$window"
vk_stop_started

# --fullscreen --desktop on 1920 x 1080: the mode stays; the picture sharp, 1440 x 1080, centred.
vk_start_xvfb 24 1920x1080
vk_start_openbox
before=$(xrandr --current)
vk_start_velkor "$demo" --fullscreen --desktop
started=$(vk_now_ns)
window=$(vk_find_window)
info=$(xwininfo -id "$window")
{ echo "$info" | grep -q 'Width: 1920' && echo "$info" | grep -q 'Height: 1080'; } || fail "--desktop: the window is not 1920 x 1080: $info"
sleep 1.5
[ "$(xrandr --current)" = "$before" ] || fail "--desktop: the display's mode changed: $(vk_screen_size)"
vk_screenshot root "$work/full.rgb"
judged=$("$tool" sharp "$work/full.rgb" 1920 240 0 1440 1080 1 "$(vk_frames_due "$started")" 4) ||
  fail "--desktop: the screen is not a frame scaled by the sharp rule, centred on black"
echo "ok   --fullscreen --desktop: the mode stays $(vk_screen_size); frame ${judged% *}, 1440 x 1080 at x 240, off by at most ${judged#* }"
escape_ends "--desktop" "$window"
[ "$(xrandr --current)" = "$before" ] || fail "--desktop: the display's mode is $(vk_screen_size) after the end"
echo "ok   --fullscreen --desktop: Escape ends with 0, the mode as it was"
echo PASS
