#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The frames as the eye gets them on a Wayland desktop: sway 1.7 headless with an 800 x 600 output
# at 60, 61 and 75 Hz (wlroots rounds the frame delay to whole milliseconds: near 60 the real
# rates are 59 to 61 Hz), the demo full screen on it, every refresh recorded losslessly
# (wf-recorder -D; a band of 100 rows across the scenes, which no two frames share, so that the
# recording costs the machine little) and each recorded picture found among the demo's frames: the refreshes that show
# a frame twice or skip one, beyond what a perfect presenter shows on the same refresh times, are at
# most 0.2 a second, on the default route (the program is a Wayland client there, with no
# SDL_VIDEODRIVER) and through Xwayland (SDL_VIDEODRIVER=x11). --timing's line says the refresh
# the recording had and about as many repeats (its skips count the frames the clock caught up on
# as it started with the music, before anything was recorded). With the demo hidden (another workspace)
# and shown again, the frames go on where the clock is, and the music's end still ends it.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop sway wf-recorder ffmpeg ffprobe

demo="$work/demo" short="$work/short"
mkdir -p "$demo" "$short"
vk_make_tune "$demo/tune1_g.mp3" 30
vk_make_tune "$short/tune1_g.mp3" 12
vk_start_sway 1920x1080

limit=0.2
seconds=15
# The recording's first second is wf-recorder's own start, whose refreshes come unevenly.
settle=1
band_top=250 band_height=100

# recorded NAME SECONDS: every refresh of the output's band for SECONDS into $work/NAME.rgb (raw
# RGB pictures) and $work/NAME.times (each one's time in seconds).
recorded() {
  (cd "$work" && exec wf-recorder -D -c ffv1 -x bgr0 -g "0,$band_top 800x$band_height" -f "$work/$1.nut" \
    >"$work/wf.log" 2>&1) &
  local recorder=$!
  sleep "$2"
  kill -INT "$recorder"
  wait "$recorder" || true
  ffprobe -v error -select_streams v -show_entries frame=pts_time -of csv=p=0 "$work/$1.nut" >"$work/$1.times"
  ffmpeg -v error -i "$work/$1.nut" -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -y "$work/$1.rgb" 2>/dev/null
}

# The shell sway names for the demo's window: xdg_shell for a Wayland client, xwayland for X11.
shell_of_demo() {
  swaymsg -t get_tree | jq -r --argjson pid "$vk_pid" '.. | objects | select(.pid? == $pid) | .shell' | awk 'NR == 1'
}

# measured ROUTE RATE: one run of the demo at RATE Hz on ROUTE, recorded and counted into $refreshes,
# $span, $repeats, $skips, $perfect_repeats, $perfect_skips and $extra; its --timing line in $timing.
measured() {
  local route=$1 rate=$2 expected=xdg_shell shell
  [ "$route" = x11 ] && expected=xwayland
  vk_start_velkor "$demo" --fullscreen --desktop --timing
  vk_sway_window 800x600 >/dev/null
  shell=$(shell_of_demo)
  [ "$shell" = "$expected" ] || fail "$route at $rate Hz: the demo is a $shell client, not $expected"
  sleep 1
  recorded "r$rate$route" $seconds
  kill -TERM "$vk_pid"
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$route at $rate Hz: SIGTERM: exit $vk_status, not 0"
  timing=$(grep 'velkor: timing:' "$work/stderr" || true)
  read -r refreshes span _ repeats skips perfect_repeats perfect_skips extra _ <<<"$("$tool" cadence \
    "$work/r$rate$route.rgb" "$work/r$rate$route.times" 1 $(((seconds + 10) * 60)) $settle $band_top $band_height)"
  [ -n "${extra:-}" ] || fail "$route at $rate Hz: the recording shows no frames of the demo"
}

within() { awk -v e="$extra" -v l=$limit 'BEGIN { exit !(e <= l) }'; }

for route in default x11; do
  if [ $route = x11 ]; then export SDL_VIDEODRIVER=x11; else unset SDL_VIDEODRIVER; fi
  for rate in 60 61 75; do
    swaymsg -- output HEADLESS-1 mode --custom "800x600@${rate}Hz" >/dev/null
    measured $route $rate
    # A machine busy elsewhere for a moment delays a frame or the recording: a second run decides.
    if ! within; then
      echo "note $route at $rate Hz: $extra a second more than a perfect presenter ($timing); once more"
      measured $route $rate
    fi
    within ||
      fail "$route at $rate Hz: $repeats repeats and $skips skips in ${span} s, against a perfect presenter's $perfect_repeats and $perfect_skips: $extra a second more"
    hz=$(awk -v n="$refreshes" -v s="$span" 'BEGIN { printf "%.2f", (n - 1) / s }')
    echo "ok   $route at $rate Hz ($hz measured): $repeats repeats and $skips skips in $span s, a perfect presenter's $perfect_repeats and $perfect_skips: $extra a second more"
    if [ $route = default ]; then
      [ -n "$timing" ] || fail "$rate Hz: --timing printed nothing"
      said=$(sed -n 's/.*refresh \([0-9.]*\) Hz (measured).*/\1/p' <<<"$timing")
      [ -n "$said" ] || fail "$rate Hz: --timing did not measure the refresh: $timing"
      awk -v a="$said" -v b="$hz" 'BEGIN { d = a / b - 1; if (d < 0) d = -d; exit !(d <= 0.01) }' ||
        fail "$rate Hz: --timing measured $said Hz, the recording $hz Hz"
      said_repeats=$(sed -n 's/.* \([0-9]*\) repeated,.*/\1/p' <<<"$timing")
      drawn=$(sed -n 's/.* \([0-9]*\) frames drawn.*/\1/p' <<<"$timing")
      # Its count covers the whole run, the recording all but the first and last seconds of it.
      awk -v r="$said_repeats" -v d="$drawn" -v R="$repeats" -v t="$span" 'BEGIN {
        mine = r / (d / 60); seen = R / t; exit !(mine - seen <= 0.5 && seen - mine <= 0.5) }' ||
        fail "$rate Hz: --timing counted $said_repeats repeated in $drawn frames, the recording $repeats in $span s"
      echo "ok   $rate Hz: --timing: $timing"
    fi
  done
done
unset SDL_VIDEODRIVER

# Hidden for three seconds on another workspace, then shown again: the frames shown after it lie on
# the same line of frames against time as those before it (the clock was not held back), and the
# twelve-second music still ends the demo on time.
swaymsg -- output HEADLESS-1 mode --custom "800x600@60Hz" >/dev/null
vk_start_velkor "$short" --fullscreen --desktop
vk_stamp started
vk_sway_window 800x600 >/dev/null
sleep 1
(sleep 2 && swaymsg workspace 2 >/dev/null && sleep 3 && swaymsg workspace 1 >/dev/null) &
vk_pids+=($!)
recorded hidden 7
"$tool" frames-of "$work/hidden.rgb" 1 1200 $band_top $band_height >"$work/hidden.frames"
# Each shown frame's lead over 60 frames a second of the recording's time: the same before and after.
paste "$work/hidden.times" "$work/hidden.frames" | awk '$2 > 0 { print $2 - $1 * 60 }' >"$work/hidden.leads"
spread=$(sort -n "$work/hidden.leads" | awk '{ v[NR] = $1 } END { printf "%.1f", v[NR - int(NR / 50)] - v[1 + int(NR / 50)] }')
gap=$(paste "$work/hidden.times" "$work/hidden.frames" | awk '$2 > 0 { if (last != "" && $1 - last > g) g = $1 - last; last = $1 } END { printf "%.1f", g }')
awk -v g="$gap" 'BEGIN { exit !(g >= 2.5) }' || fail "hidden: the recording shows no stretch without the demo (longest $gap s)"
awk -v s="$spread" 'BEGIN { exit !(s <= 3) }' || fail "hidden: the frames after it are $spread frames off the line of those before"
vk_wait_exit 20
[ "$vk_status" -eq 0 ] || fail "hidden: exit $vk_status at the music's end, not 0"
ended=$(((vk_exit_ns - started) / 1000000))
{ [ "$ended" -ge 12000 ] && [ "$ended" -le 14000 ]; } || fail "hidden: the twelve-second music ended the demo after $ended ms"
echo "ok   hidden for ${gap} s: the frames went on within $spread frames of the clock, and the music ended it after $ended ms"
echo PASS
