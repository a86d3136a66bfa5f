#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The question at the desktop's scale, as users of scaled desktops meet it: on X11 (openbox) with
# Xft.dpi 96, 144 and 192 the box and its text are 1, 1.5 and 2 times the size; on sway with no
# Xwayland at output scale 2 the box draws its own device pixels (twice its size in the
# desktop's units, text included), not an enlargement of a picture at scale 1.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox xrdb sway

vk_make_demo

# measure RGB WIDTH HEIGHT: "WIDTH HEIGHT TEXT_WIDTH TEXT_HEIGHT" of a screenshot of the question;
# its text is what lies in the upper half, beside the icon (the buttons' labels are below).
measure() {
  local left top right bottom
  read -r left top right bottom <<<"$("$tool" text-ink "$1" "$2" 0 0 "$2" $(($3 / 2)))" || fail "no text in the question"
  echo "$2 $3 $((right - left)) $((bottom - top))"
}

# near A B RATIO: A is RATIO times B, give or take 4 percent and two pixels.
near() { awk -v a="$1" -v b="$2" -v r="$3" 'BEGIN { d = a - b * r; if (d < 0) d = -d; exit !(d <= 0.04 * b * r + 2) }'; }

# scaled_as WHAT MEASURES BASE RATIO: each of the four measures is RATIO times the base's.
scaled_as() {
  local what=$1 ratio=$4 i
  local -a got reference
  read -r -a got <<<"$2"
  read -r -a reference <<<"$3"
  for i in 0 1 2 3; do
    near "${got[$i]}" "${reference[$i]}" "$ratio" ||
      fail "$what: the box and its text are ${got[*]} (width, height, text width, text height), not $ratio times ${reference[*]}"
  done
  echo "ok   $what: the box ${got[0]} x ${got[1]}, its text ${got[2]} x ${got[3]}: $ratio times the size at 100%"
}

# cancelled WHAT: Escape to the question ended the program with 0.
cancelled() {
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$1, Escape: exit $vk_status, not 0"
}

# on_x11 DPI: the question on a fresh X desktop publishing Xft.dpi DPI, its measures into $measured.
on_x11() {
  vk_stop_started
  vk_start_x_server Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset
  echo "Xft.dpi: $1" | xrdb -merge
  vk_start_openbox
  vk_start_velkor "$demo"
  local box size
  box=$(vk_find_box "Velkor by Nubo")
  size=$(xwininfo -id "$box" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')
  vk_screenshot "$box" "$work/box.rgb"
  # shellcheck disable=SC2086 # width and height
  measured=$(measure "$work/box.rgb" $size)
  xdotool key --window "$box" Escape 2>/dev/null
  cancelled "Xft.dpi $1"
}

on_x11 96
base=$measured
on_x11 144
scaled_as "X11 at Xft.dpi 144" "$measured" "$base" 1.5
on_x11 192
scaled_as "X11 at Xft.dpi 192" "$measured" "$base" 2

# on_sway SCALE: the question on the sway output at SCALE, its measures in device pixels into $measured.
vk_stop_started
vk_start_sway 1920x1080 --no-xwayland
export SDL_VIDEODRIVER=wayland
vk_zenity
on_sway() {
  swaymsg output HEADLESS-1 scale "$1" >/dev/null
  vk_start_velkor "$demo"
  local x y width height
  read -r x y width height <<<"$(vk_sway_box "Velkor by Nubo")"
  timeout 10 grim -t ppm -s "$1" -g "$x,$y ${width}x$height" - | convert ppm:- -depth 8 "rgb:$work/box.rgb"
  convert -size "$((width * $1))x$((height * $1))" -depth 8 "rgb:$work/box.rgb" "$work/box$1.png"
  measured=$(measure "$work/box.rgb" $((width * $1)) $((height * $1)))
  vk_sway_key Escape
  cancelled "sway at scale $1"
}
on_sway 1
base=$measured
on_sway 2
scaled_as "sway at scale 2" "$measured" "$base" 2
# An enlargement would be made of 2 x 2 blocks: taking every other pixel and doubling it again would
# give the same picture back.
convert "$work/box2.png" -sample 50% -sample 200% "$work/blocks.png"
differing=$(compare -metric AE "$work/box2.png" "$work/blocks.png" null: 2>&1 || true)
[ "${differing%% *}" -gt 1000 ] || fail "sway at scale 2: the box is an enlargement of a smaller picture ($differing pixels differ from one)"
echo "ok   sway at scale 2: device pixels of its own ($differing differ from an enlargement)"
echo PASS
