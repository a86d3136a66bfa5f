#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build under Wine on scaled desktops (Wine's LogPixels, which Windows' display scale
# sets): with --window at 200% the client is 1600 x 1200, every pixel an exact 2 x 2 block of a
# frame of the demo; at 150% 1200 x 900, the frame scaled by the sharp rule. The options answer in
# boxes, as a program without a console must: --help shows the usage (OK ends with 0), --bogus
# names itself with the usage and ends with 2, without a window.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wine.sh
source "$(dirname "$0")/wine.sh"
vk_require_desktop openbox
vk_use_wine

vk_make_demo
vk_start_xvfb 24 2560x1600
vk_start_openbox

# The window of a client WIDTH x HEIGHT, once shown.
sized_window() { vk_wine_windows_named "Velkor by Nubo" | awk -v s="$1" '$2 == s { print $1; exit }' | grep .; }

# at DPI WIDTH HEIGHT: the desktop at DPI, the demo windowed; a screenshot of its WIDTH x HEIGHT
# client in $work/shot.rgb.
at() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  vk_start_velkor "$demo" --window
  vk_stamp started
  vk_wait_for 30 sized_window "${2}x$3" || fail "LogPixels $1: no ${2} x $3 window: $(vk_wine_windows_named "Velkor by Nubo")"
  window=$(sized_window "${2}x$3")
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 1.5
  vk_stamp shot
  vk_screenshot "$window" "$work/shot.rgb"
}

ends() {
  vk_wine_key "$window" Escape
  vk_wait_exit 20
  [ "$vk_status" -eq 0 ] || fail "LogPixels $1, Escape: exit $vk_status, not 0"
  vk_wine_ended "$demo" tune1_g.mp3
}


at 192 1600 1200
"$tool" unscale "$work/shot.rgb" 1600 0 0 2 "$work/unscaled.rgb" || fail "200%: the window is not made of 2 x 2 blocks"
found=$(vk_frame_of "$work/unscaled.rgb" 1 "$(vk_frames_due "$started" "$shot")" $length 1500) || fail "200%: the window shows no frame of the demo"
echo "ok   200%: a 1600 x 1200 client, frame ${found% *} in exact 2 x 2 blocks"
ends 192

at 144 1200 900
judged=$("$tool" sharp "$work/shot.rgb" 1200 0 0 1200 900 1 "$(vk_frames_due "$started" "$shot")" 4) || fail "150%: the window is not a frame scaled by the sharp rule"
echo "ok   150%: a 1200 x 900 client, frame ${judged% *} scaled by the sharp rule (off by at most ${judged#* })"
ends 144

wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
vk_start_velkor "$demo" --help
box=$(vk_wine_box velkor)
grep -q '^velkor: Usage: velkor ' "$work/stderr" || fail "--help: no usage with the box"
vk_wine_key "$box" Return
vk_wait_exit 20
[ "$vk_status" -eq 0 ] || fail "--help: exit $vk_status, not 0"
vk_wine_ended "$demo" tune1_g.mp3
echo "ok   --help: the usage in a box; OK ends with 0"

vk_start_velkor "$demo" --bogus
box=$(vk_wine_box velkor)
grep -q "^velkor: unknown option '--bogus'" "$work/stderr" || fail "--bogus: the box does not name the option"
! grep -q "velkor: velkor:" "$work/stderr" || fail "--bogus: stderr names the program twice"
[ -z "$(vk_wine_windows_named "Velkor by Nubo")" ] || fail "--bogus: the demo's window or question showed"
vk_wine_key "$box" Return
vk_wait_exit 20
[ "$vk_status" -eq 2 ] || fail "--bogus: exit $vk_status, not 2"
vk_wine_ended "$demo" tune1_g.mp3
echo "ok   --bogus: named in a box with the usage; exit 2, no window"
echo PASS
