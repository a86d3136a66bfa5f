#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build under Wine, full screen and heard: on Xorg with the dummy driver (real mode
# switches, root only) Yes sets 800 x 600, the whole screen is a frame of the demo, and after
# Escape the desktop's 1024 x 768 is back; through a private PulseAudio server's null sink the
# music is heard sample for sample as the decoded file (a stall of Wine's may pause it), and its end
# ends the demo with exit 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wine.sh
source "$(dirname "$0")/wine.sh"
vk_require_desktop openbox mpg123 pulseaudio parec pactl
vk_use_wine

demo="$work/demo" short="$work/short"
mkdir -p "$demo" "$short"
vk_make_tune "$demo/tune1_g.mp3" 30
# Noise: no stretch of it repeats, so the recording's alignment is unique.
vk_make_tune --noise "$short/tune1_g.mp3" 3
vk_start_xorg_dummy
[ "$(vk_screen_size)" = 1024x768 ] || fail "the desktop is $(vk_screen_size), not 1024x768"
vk_start_openbox

# Yes: the mode is switched, and the screen shows the demo.
vk_start_velkor "$demo"
vk_wine_answer "$(vk_wine_box "Velkor by Nubo")" Yes
started=$vk_clicked_ns
vk_wait_for 15 sh -c "xrandr --current | grep -q 'current 800 x 600'" || fail "the display was not switched to 800 x 600"
sleep 2
[ "$(vk_screen_size)" = 800x600 ] || fail "the mode changed back during the run ($(vk_screen_size))"
vk_screenshot root "$work/shot.rgb"
[ "$(stat -c %s "$work/shot.rgb")" -eq $((800 * 600 * 3)) ] || fail "the screen is not 800 x 600"
found=$(vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" 30000) ||
  fail "the screen shows no frame of the demo"
vk_wine_key "$(vk_wine_window)" Escape
vk_wait_exit 20
[ "$vk_status" -eq 0 ] || fail "full screen, Escape: exit $vk_status, not 0"
[ "$(vk_screen_size)" = 1024x768 ] || fail "Escape left the display at $(vk_screen_size)"
vk_wine_ended "$demo" tune1_g.mp3
echo "ok   Yes: 800 x 600 set, the screen shows frame ${found% *}; Escape: exit 0, the desktop back at 1024x768"

# The music through PulseAudio, recorded from the null sink's monitor, and its end.
mpg123 -q -s "$short/tune1_g.mp3" >"$work/reference.raw"
vk_start_pulseaudio velkor_test
parec -d velkor_test.monitor --format=s16le --rate="$vk_music_rate" --channels=2 --raw --latency-msec=20 >"$work/recording.raw" &
vk_pids+=($!)
recorder=$!
sleep 0.3
# SDL's WASAPI output works in the device's periods, 10 ms under Wine, and Wine's bridge keeps only
# three of them in the server: a busy machine that delays one of its threads longer lets the stream
# run dry, and the server then drops some of what comes next. Windows itself runs that thread at a
# real-time priority. With the server holding what SDL asks of it on Linux (93 ms), a longer
# stall only pauses the music, which then goes on where it stopped; the comparison allows that.
PULSE_LATENCY_MSEC=$vk_player_buffer_ms VK_AUDIO=system vk_start_velkor "$short"
box=$(vk_wine_box "Velkor by Nubo")
# As on Linux, the null sink asks a new stream for its first data a while after it connects.
sleep 2.5
vk_wine_answer "$box" No
vk_wait_exit 30
[ "$vk_status" -eq 0 ] || fail "the music's end: exit $vk_status, not 0"
vk_wine_ended "$short" tune1_g.mp3
sleep 0.5
kill -TERM "$recorder"
timeout 5 tail -s 0.1 --pid="$recorder" -f /dev/null || true
result=$("$tool" compare-audio "$work/reference.raw" "$work/recording.raw" 50 500 2>&1) || fail "PulseAudio: $result"
read -r compared missed pauses paused <<<"$result"
echo "ok   the music is heard sample for sample ($compared ms compared, the first $missed ms not seen by the monitor, $pauses pauses of $paused ms in all); its end ends the demo with 0"
echo PASS
