#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Full screen on an X server that can really switch modes (Xorg with the dummy driver, which needs
# root): Yes switches the display to 800 x 600, the whole screen shows the demo's frames, and each
# way to end (Escape, the music's end, the window manager's close request) gives the desktop its
# 1024 x 768 back with exit code 0 (signals_test ends it with each signal). At depth 16 there is no 32-bit mode: full screen
# ends silently and windowed refuses with a message.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox wmctrl

# A tune long enough for the checks made while it plays (a busy machine takes seconds for them), and
# a short one for the music's end.
demo="$work/demo" short="$work/short"
mkdir -p "$demo" "$short"
vk_make_tune "$demo/tune1_g.mp3" 30
vk_make_tune "$short/tune1_g.mp3" 3
vk_start_xorg_dummy
[ "$(vk_screen_size)" = 1024x768 ] || fail "the desktop is $(vk_screen_size), not 1024x768"

answered=""
answer_yes() {
  vk_start_velkor "$1"
  vk_stamp started
  xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
  vk_stamp answered
  vk_wait_for 10 sh -c "xrandr --current | grep -q 'current 800 x 600'" || fail "the display was not switched to 800 x 600"
}

# end_case HOW: full screen, ended by HOW; exit 0 and the desktop back at 1024 x 768.
end_case() {
  local how=$1 triggered since=it window
  if [ "$how" = "the music's end" ]; then
    answer_yes "$short"
    triggered=$answered since=Yes
  else
    answer_yes "$demo"
    sleep 1
    [ "$(vk_screen_size)" = 800x600 ] || fail "$how: the mode changed back during the run ($(vk_screen_size))"
    if [ "$how" = Escape ]; then
      # The whole screen is a frame of the demo.
      vk_screenshot root "$work/shot.rgb"
      [ "$(stat -c %s "$work/shot.rgb")" -eq $((800 * 600 * 3)) ] || fail "the screen is not 800 x 600"
      vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" 30000 >/dev/null || fail "the screen shows no frame of the demo"
      window=$(vk_find_window)
    fi
    vk_stamp triggered
    case $how in
      Escape) xdotool key --window "$window" Escape ;;
      "close request") wmctrl -c 'Velkor by Nubo' ;;
    esac
  fi
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$how: exit $vk_status, not 0"
  [ "$(vk_screen_size)" = 1024x768 ] || fail "$how left the display at $(vk_screen_size)"
  echo "ok   full screen, $how: exit 0 $(((vk_exit_ns - triggered) / 1000000)) ms after $since, desktop back at 1024x768"
}

# Escape without a window manager; the other ways with one.
end_case Escape

# A mode that cannot be put back is said on stderr; the exit code stays that of the end.
VK_WRAP="env LD_PRELOAD=$VELKOR_DISPLAY_FAULTS VELKOR_DISPLAY_FAULT=restore-mode" answer_yes "$demo"
xdotool key --window "$(vk_find_window)" Escape
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "a mode that cannot be put back: exit $vk_status, not 0"
grep -q "velkor: the desktop's display mode could not be put back: injected: the mode switch back was refused" "$work/stderr" ||
  fail "a mode that cannot be put back is not said on stderr"
echo "ok   full screen, the mode cannot be put back: said on stderr, exit 0"

vk_start_openbox
for how in "the music's end" "close request"; do end_case "$how"; done

# The dummy driver at depth 16: SDL lists 800 x 600 at 60 Hz only as RGB565 (2 bytes a pixel),
# and an X server cannot change its depth, so full screen ends silently; windowed refuses.
vk_stop_started
sed 's/DefaultDepth 24/DefaultDepth 16/; s/Depth 24/Depth 16/' "$VELKOR_SOURCE/tests/e2e/xorg-dummy.conf" >"$work/depth16.conf"
vk_start_xorg_dummy "$work/depth16.conf"
[[ "$(xdpyinfo)" =~ "depth of root window:"\ +16\ planes ]] || fail "the dummy Xorg did not start at depth 16"
vk_expect_silent_fullscreen_end "$demo" "dummy Xorg depth 16"
vk_expect_colour_refusal "$demo" "dummy Xorg depth 16"
echo PASS
