#!/usr/bin/env bash
# Start-up as a user meets it: the music check and the missing display, the "Fullscreen?" question
# answered Cancel (nothing appears) or Yes on Xvfb, which has no 800 x 600 mode (a silent end, the
# desktop untouched, at depth 24 and 16), and the 32-bit refusal on a 16-bit desktop. Music files
# that cannot be played are cases of reliability_test.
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
    [ -z "$(xdotool search --onlyvisible --classname velkor 2>/dev/null)" ] || fail "the window shows before the answer"
    xdotool key --window "$box" Escape 2>/dev/null
    vk_wait_exit 10
    [ "$vk_status" -eq 0 ] || fail "Cancel: exit $vk_status, not 0"
    grep -q 'velkor:' "$work/stderr" && fail "Cancel printed a message"
    [ -z "$(xdotool search --classname velkor 2>/dev/null)" ] || fail "a window is left after Cancel"
  fi

  # Yes, where the only mode is the 1024 x 768 desktop: a silent end with exit code 1.
  vk_expect_silent_fullscreen_end "$demo" "Xvfb depth $depth (no 800 x 600 mode)"
done

# Windowed on the 16-bit desktop: "I only do 32 bit color." under "16 bit color mode detected", exit 1.
vk_expect_colour_refusal "$demo" "Xvfb depth 16"
echo PASS
