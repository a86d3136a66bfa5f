#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up as a user meets it: the music check and the missing display, the "Fullscreen?" question
# answered Cancel (nothing appears) or Yes on Xvfb, which has no 800 x 600 mode (a silent end, the
# desktop untouched, at depth 24 and 16), and the 32-bit refusal on a 16-bit desktop. Music files
# that cannot be played are cases of the reliability suite (tests/e2e/reliability/).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune "$demo/tune1_g.mp3" 20

# Every start-up failure reaches stderr, also without any display to show a box on.
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$velkor" 2>"$work/stderr") && fail "started without music"
grep -q "I can't find my music :(" "$work/stderr" || fail "no music message without a display"
(cd "$demo" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$velkor" 2>"$work/stderr") && status=0 || status=$?
[ "$status" -eq 1 ] || fail "no display: exit $status, not 1"
grep -q "no display" "$work/stderr" || fail "no word about the missing display"

for depth in 24 16; do
  vk_stop_started
  vk_start_xvfb $depth

  if [ $depth = 24 ]; then
    # Cancel (Escape in the question box): exit 0, the demo's window never shows.
    vk_start_velkor "$demo"
    box=$(vk_find_box "Velkor by Nubo")
    ! vk_demo_windows >/dev/null || fail "the window shows before the answer"
    xdotool key --window "$box" Escape 2>/dev/null
    vk_wait_exit 10
    [ "$vk_status" -eq 0 ] || fail "Cancel: exit $vk_status, not 0"
    grep -q 'velkor:' "$work/stderr" && fail "Cancel printed a message"
    [ -z "$(xdotool search --classname velkor 2>/dev/null)" ] || fail "a window is left after Cancel"

    # A desktop mode that cannot be read: the start ends with the display's reason, exit code 1.
    VK_WRAP="env LD_PRELOAD=$VELKOR_DISPLAY_FAULTS VELKOR_DISPLAY_FAULT=desktop-mode" vk_start_velkor "$demo"
    vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
    reason="cannot read the display's mode: injected: the display does not answer"
    xdotool key --window "$(vk_find_box velkor)" Return 2>/dev/null
    vk_wait_exit 10
    [ "$vk_status" -eq 1 ] || fail "unreadable desktop mode: exit $vk_status, not 1"
    grep -qF "velkor: $reason" "$work/stderr" || fail "unreadable desktop mode: no reason on stderr"
    if grep -q 'bit color mode detected' "$work/stderr"; then fail "unreadable desktop mode: taken for a 0-bit display"; fi
    vk_no_leftovers "$demo" tune1_g.mp3
    echo "ok   an unreadable desktop mode ends the start with \"$reason\" and exit code 1"
  fi

  # Yes, where the only mode is the 1024 x 768 desktop: a silent end with exit code 1.
  vk_expect_silent_fullscreen_end "$demo" "Xvfb depth $depth (no 800 x 600 mode)"
done

# Windowed on the 16-bit desktop: "I only do 32 bit color." under "16 bit color mode detected", exit 1.
vk_expect_colour_refusal "$demo" "Xvfb depth 16"
echo PASS
