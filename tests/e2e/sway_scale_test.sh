#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on a scaled sway output through SDL's own Wayland backend, as a sway user meets it
# (No to the question): at scale 2 the demo draws a 1600 x 1200 buffer itself (its Wayland log
# shows the buffer and its scale), which sway shows unchanged: every pixel an exact 2 x 2 block of a
# frame of the demo; at scale 1.5, 1200 x 900 device pixels, the frame scaled by the sharp rule
# (not unevenly one and two device pixels wide, as sway's own enlarging would make it). F11 switches
# to full screen and back there too.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop sway

vk_make_demo
vk_start_sway 3840x2160
export SDL_VIDEODRIVER=wayland

# at SCALE: the output at SCALE, the demo answered No with its Wayland log on stderr, and a
# screenshot of its window in device pixels ($work/shot.rgb).
at() {
  swaymsg output HEADLESS-1 scale "$1" >/dev/null
  WAYLAND_DEBUG=1 vk_start_velkor "$demo"
  vk_sway_box "Velkor by Nubo" >/dev/null
  vk_sway_key n
  vk_stamp started
  vk_sway_window 800x600 >/dev/null
  sleep 1.5
  # Where it is now: sway may still move a new window (its title bar comes a moment later).
  read -r x y _ <<<"$(vk_sway_window 800x600)"
  vk_stamp shot
  vk_sway_screenshot "$work/shot.rgb" "$x" "$y" 800 600
}


ends() {
  kill -TERM "$vk_pid"
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "scale $1: exit $vk_status, not 0"
}

at 2
grep -q 'set_buffer_scale(2)' "$work/stderr" || fail "scale 2: the demo does not draw at the output's scale"
grep -q 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, 1600, 1200,' "$work/stderr" ||
  fail "scale 2: the demo's buffer is not 1600 x 1200"
"$tool" unscale "$work/shot.rgb" 1600 0 0 2 "$work/unscaled.rgb" || fail "scale 2: the window is not made of 2 x 2 blocks"
found=$(vk_frame_of "$work/unscaled.rgb" 1 "$(vk_frames_due "$started" "$shot")" $length 1500) || fail "scale 2: the window shows no frame of the demo"
echo "ok   scale 2: a 1600 x 1200 buffer of the demo's own, frame ${found% *} in exact 2 x 2 blocks"
# F11 takes the output and gives it back: full screen, then the floating window as before.
vk_sway_key F11
read -r _ _ _ _ _ fullscreen <<<"$(vk_sway_window 1920x1080)"
[ "$fullscreen" = 1 ] || fail "scale 2, F11: the window is not full screen"
vk_sway_key F11
read -r _ _ _ _ type _ <<<"$(vk_sway_window 800x600)"
[ "$type" = floating_con ] || fail "scale 2, F11 again: the window is not floating at 800 x 600 ($type)"
echo "ok   scale 2: F11 to full screen and back to the floating window"
ends 2

at 1.5
[ "$(stat -c %s "$work/shot.rgb")" -eq $((1200 * 900 * 3)) ] || fail "scale 1.5: the window is not 1200 x 900 device pixels"
judged=$("$tool" sharp "$work/shot.rgb" 1200 0 0 1200 900 1 "$(vk_frames_due "$started" "$shot")" 4) ||
  fail "scale 1.5: the window is not a frame scaled by the sharp rule"
echo "ok   scale 1.5: 1200 x 900 device pixels, frame ${judged% *} scaled by the sharp rule (off by at most ${judged#* })"
ends 1.5
echo PASS
