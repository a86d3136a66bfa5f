#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on scaled X desktops, as their users meet it (No to the question, under openbox): with
# Xft.dpi 192 (200%) it is 1600 x 1200, every pixel an exact 2 x 2 block of a frame of the demo;
# with 144 (150%) 1200 x 900, the frame scaled by the sharp rule; on a screen too small for 300%,
# the largest whole scale that fits (2); and the screen's physical dots per inch (Xvfb -dpi 192,
# no Xft.dpi) are not the desktop's scale: 800 x 600, exactly the frame.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox xrdb

vk_make_demo

# desktop SIZE DPI [XVFB_OPTION...]: a fresh Xvfb of SIZE whose desktop publishes Xft.dpi DPI (none
# for "-"), with openbox.
desktop() {
  local size=$1 dpi=$2; shift 2
  vk_stop_started
  vk_start_x_server Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@"
  if [ "$dpi" != - ]; then echo "Xft.dpi: $dpi" | xrdb -merge; fi
  vk_start_openbox
}

# window WIDTH HEIGHT: the demo started and answered No; the window's client must be that size.
window() {
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  vk_stamp started
  window=$(vk_find_window)
  vk_wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || fail "$what: the window does not get the focus"
  local info
  info=$(xwininfo -id "$window")
  { echo "$info" | grep -q "Width: $1" && echo "$info" | grep -q "Height: $2"; } ||
    fail "$what: the client is not $1 x $2: $(echo "$info" | grep -E 'Width|Height' | tr -s ' \n' ' ')"
  sleep 1
  vk_stamp shot
  vk_screenshot "$window" "$work/shot.rgb"
}


ends() {
  xdotool windowactivate --sync "$window" key Escape 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$what, Escape: exit $vk_status, not 0"
}

# blocks N WIDTH: the screenshot is a frame of the demo in exact N x N blocks.
blocks() {
  local found
  if [ "$1" -gt 1 ]; then
    "$tool" unscale "$work/shot.rgb" "$2" 0 0 "$1" "$work/unscaled.rgb" || fail "$what: the picture is not made of $1 x $1 blocks"
  else
    cp "$work/shot.rgb" "$work/unscaled.rgb"
  fi
  found=$(vk_frame_of "$work/unscaled.rgb" 1 "$(vk_frames_due "$started" "$shot")" $length 1500) || fail "$what: the window shows no frame of the demo"
  echo "ok   $what: frame ${found% *} in exact $1 x $1 blocks"
}

what="Xft.dpi 192"
desktop 2560x1600 192
window 1600 1200
blocks 2 1600
ends

what="Xft.dpi 144"
desktop 1920x1080 144
window 1200 900
judged=$("$tool" sharp "$work/shot.rgb" 1200 0 0 1200 900 1 "$(vk_frames_due "$started" "$shot")" 4) || fail "$what: the window is not a frame scaled by the sharp rule"
echo "ok   $what: 1200 x 900, frame ${judged% *} scaled by the sharp rule (off by at most ${judged#* })"
ends

what="Xft.dpi 288 on 1700 x 1300"
desktop 1700x1300 288
window 1600 1200
blocks 2 1600
ends

what="Xvfb -dpi 192 without Xft.dpi"
desktop 1920x1080 - -dpi 192
window 800 600
blocks 1 800
ends
echo PASS
