#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sound and picture together, as a listener in front of the screen takes them: the music (a click at
# every second) is recorded from a PulseAudio null sink's monitor as it is heard (each click's wall
# clock), and screenshots are taken between two stamps of the same clock; the frame each shows
# belongs with the music at (N - 1) / 60 s, which must be heard within 20 ms of some moment of the
# shot: at the start (the server's sink idle until then, so that it wakes as the music begins), and
# after a minute with both cores busy (stress-ng), on X11 (openbox on Xvfb) and on Wayland (sway
# with no Xwayland).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox sway grim pulseaudio parec stress-ng

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune --clicks "$demo/tune1_g.mp3" 70
vk_start_pulseaudio vk
export SDL_AUDIODRIVER=pulseaudio
server=${#vk_pids[@]}

vk_start_xvfb
vk_start_openbox
x11_window() { window=$(vk_find_window); xdotool windowactivate --sync "$window" 2>/dev/null; }
x11_shot() { xwd -silent -id "$window"; }
# shellcheck disable=SC2034 # read by vk_sound_with_picture
shot=(x11_shot) shot_format=xwd
vk_sound_with_picture x11 x11_window --window

vk_stop_since "$server"
vk_start_sway 1920x1080 --no-xwayland
swaymsg -- output HEADLESS-1 mode --custom "800x600@60Hz" >/dev/null
sway_window() { vk_sway_window 800x600; }
# shellcheck disable=SC2034 # read by vk_sound_with_picture
shot=(grim -t ppm -) shot_format=ppm
vk_sound_with_picture wayland sway_window --fullscreen --desktop
echo PASS
