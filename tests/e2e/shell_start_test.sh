#!/usr/bin/env bash
# Start-up as a user meets it: the music check, the missing display, a music file that is not
# MP3, the "Fullscreen?" question answered Cancel (nothing appears) or Yes on a display without an
# 800 x 600 60 Hz mode (silent end), and the 32-bit refusal on a 16-bit desktop.
source "$(dirname "$0")/lib.sh"

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune "$demo/tune1_g.mp3" 20

# Every start-up failure reaches stderr, also without any display to show a box on.
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$velkor" 2>"$work/stderr") && fail "started without music"
grep -q "I can't find my music :(" "$work/stderr" || fail "no music message without a display"
(cd "$demo" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$velkor" 2>"$work/stderr") && status=0 || status=$?
[ "$status" -eq 1 ] || fail "no display: exit $status, not 1"
grep -q "no display" "$work/stderr" || fail "no word about the missing display"

vk_start_xvfb 24

# Missing music (a directory of that name does not count): the message in a box, exit 1.
nomusic="$work/nomusic"
mkdir -p "$nomusic/tune1_g.mp3"
vk_start_velkor "$nomusic"
box=$(vk_find_box velkor)
grep -q "I can't find my music :(" "$work/stderr" || fail "the music message is not on stderr"
xdotool key --window "$box" Return 2>/dev/null
vk_wait_exit 10
[ "$vk_status" -eq 1 ] || fail "missing music: exit $vk_status, not 1"

# Music that cannot be decoded: a message naming the file and the decoder's reason, exit 1.
for content in "" "this is not music"; do
  bad="$work/bad"
  mkdir -p "$bad"
  printf '%s' "$content" >"$bad/tune1_g.mp3"
  vk_start_velkor "$bad"
  box=$(vk_find_box velkor)
  grep -q 'tune1_g.mp3' "$work/stderr" || fail "the decoder message does not name the file"
  grep -qi 'stream\|MPEG\|decode' "$work/stderr" || fail "the decoder message gives no reason"
  xdotool key --window "$box" Return 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "undecodable music: exit $vk_status, not 1"
  rm -rf "$bad"
done

# Cancel (Escape in the question box): exit 0, the demo's window never shows.
vk_start_velkor "$demo"
box=$(vk_find_box "Velkor by Nubo")
[ -z "$(xdotool search --onlyvisible --classname velkor 2>/dev/null)" ] || fail "the window shows before the answer"
xdotool key --window "$box" Escape 2>/dev/null
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "Cancel: exit $vk_status, not 0"
grep -q 'velkor:' "$work/stderr" && fail "Cancel printed a message"
[ -z "$(xdotool search --classname velkor 2>/dev/null)" ] || fail "a window is left after Cancel"

# Yes on Xvfb, whose only mode is 1024 x 768: a silent end with exit code 1.
vk_start_velkor "$demo"
box=$(vk_find_box)
xdotool key --window "$box" Return 2>/dev/null
vk_wait_exit 10
[ "$vk_status" -eq 1 ] || fail "full screen without an 800 x 600 mode: exit $vk_status, not 1"
grep -q 'velkor:' "$work/stderr" && fail "the failed mode switch printed a message"

# Windowed on a 16-bit desktop: "I only do 32 bit color." under "16 bit color mode detected", exit 1.
kill -TERM "${vk_pids[-1]}"
vk_start_xvfb 16
vk_start_velkor "$demo"
box=$(vk_find_box)
vk_box_click "$box" 1
box=$(vk_find_box "16 bit color mode detected")
grep -q "16 bit color mode detected: I only do 32 bit color." "$work/stderr" || fail "the colour message is not on stderr"
xdotool key --window "$box" Return 2>/dev/null
vk_wait_exit 10
[ "$vk_status" -eq 1 ] || fail "16-bit desktop: exit $vk_status, not 1"
echo PASS
