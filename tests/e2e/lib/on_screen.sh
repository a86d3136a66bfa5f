# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, $tool, $vk_pid, fail and the rest are ../lib.sh's
# The program's message boxes and window on an X display, found, answered and photographed as a
# person would; and the stand-in zenity that tells whether SDL asked one on Wayland. Sourced by
# ../lib.sh.
#
#   vk_is_box ID               whether window ID is a message box
#   vk_box_ids [TITLE]         ids of the message boxes on the screen, if any (mapped or not), oldest first
#   vk_shown_box_id [TITLE]    id of the first of them that is mapped
#   vk_find_box [TITLE]        id of a shown message box (waits for it)
#   vk_box_click ID INDEX      clicks button INDEX (0-based, left to right); $vk_clicked_ns just before
#   vk_demo_windows            ids of the demo's visible windows (not its boxes), if any
#   vk_find_window             id of the demo's visible window (waits for it)
#   vk_screenshot ID FILE      raw RGB bytes of a window (ID "root": the whole screen)
#   vk_expect_still_without_focus WINDOW CLASS COMMAND...   no frame is presented while another has the focus
#   vk_zenity                  a stand-in zenity (stubs/zenity) logs what SDL would ask it on Wayland
#   vk_question_key_cases      "KEYS ANSWER" lines: the question answered by keyboard (KEYS joined by _)

# A message box is a dialog to the window manager (ours), or a window with a name and no window
# class (SDL's own box, where ours cannot be drawn); the demo's window is neither.
vk_is_box() {
  local properties
  properties=$(xprop -id "$1" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null) || return 1
  [[ $properties == *"WM_CLASS:  not found."* || $properties == *_NET_WM_WINDOW_TYPE_DIALOG* ]]
}
# TITLE, when given, must be the box's name.
vk_box_ids() {
  local title=${1:-} id found=1
  for id in $(xwininfo -root -tree | awk -v t="$title" '
    match($0, /^ *0x[0-9a-f]+ "[^"]*": \(/) {
      line = substr($0, RSTART, RLENGTH)
      sub(/^ */, "", line)
      name = substr(line, index(line, "\"") + 1)
      name = substr(name, 1, length(name) - 4)
      if (t == "" || name == t) print $1
    }'); do
    vk_is_box "$id" && { echo "$id"; found=0; }
  done
  return $found
}
# A box is listed as soon as it is made, before it is mapped (and drawn), so the one to wait for is
# the first that is shown, not the first one seen.
vk_shown_box_id() {
  local id
  for id in $(vk_box_ids "${1:-}"); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; return 0; }
  done
  return 1
}
vk_find_box() {
  local title=${1:-}
  vk_wait_for 15 vk_box_ids "$title" >/dev/null || fail "no message box ${title:+\"$title\" }appeared"
  # Its buttons are drawn once it is mapped.
  vk_wait_for 5 vk_shown_box_id "$title" >/dev/null || fail "the message box is not shown"
  sleep 0.3
  vk_shown_box_id "$title" || fail "the message box is not shown"
}

vk_box_click() {
  local id=$1 index=$2
  local geometry x y width at
  geometry=$(xwininfo -id "$id")
  x=$(echo "$geometry" | awk '/Absolute upper-left X/ { print $NF }')
  y=$(echo "$geometry" | awk '/Absolute upper-left Y/ { print $NF }')
  width=$(echo "$geometry" | awk '/^ *Width:/ { print $NF }')
  xwd -silent -id "$id" | convert xwd:- -depth 8 "rgb:$work/box.rgb"
  at=$("$tool" box-button "$work/box.rgb" "$width" "$index") || fail "no buttons found in the message box"
  vk_stamp vk_clicked_ns
  xdotool mousemove $((x + ${at% *})) $((y + ${at#* })) click 1
}

vk_demo_windows() {
  local id found=1
  for id in $(xdotool search --onlyvisible --classname '^velkor$' 2>/dev/null); do
    vk_is_box "$id" || { echo "$id"; found=0; }
  done
  return $found
}
vk_demo_window_of_pid() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$vk_pid" --name '^Velkor by Nubo$' 2>/dev/null); do
    vk_is_box "$id" || { echo "$id"; return 0; }
  done
  return 1
}
vk_find_window() {
  vk_wait_for 15 vk_demo_window_of_pid >/dev/null || fail "the demo window did not appear"
  vk_demo_window_of_pid
}

vk_screenshot() {
  local which=(-id "$1")
  [ "$1" = root ] && which=(-root)
  timeout 10 xwd -silent "${which[@]}" | convert xwd:- -depth 8 "rgb:$2"
}

# Starts another X client (CLASS, COMMAND...), gives it the focus and checks that WINDOW's picture
# stands still meanwhile; then gives WINDOW the focus back. Leaves $work/inactive2.rgb, the still
# picture, for the caller to compare with what follows.
vk_expect_still_without_focus() {
  local window=$1 class=$2; shift 2
  "$@" >/dev/null 2>&1 &
  vk_pids+=($!)
  local other
  other=$(timeout 10 xdotool search --sync --onlyvisible --class "$class" | awk 'NR == 1')
  [ -n "$other" ] || fail "$class did not appear"
  xdotool windowactivate --sync "$other" 2>/dev/null
  [ "$(xdotool getactivewindow)" = "$other" ] || fail "$class did not get the focus"
  sleep 0.3
  vk_screenshot "$window" "$work/inactive1.rgb"
  sleep 0.5
  vk_screenshot "$window" "$work/inactive2.rgb"
  cmp -s "$work/inactive1.rgb" "$work/inactive2.rgb" || fail "frames are presented while $class has the focus"
  xdotool windowactivate --sync "$window" 2>/dev/null
  sleep 0.3
}

# From now on a call of zenity is logged in $VK_ZENITY_LOG, and fails as a missing zenity does.
vk_zenity() {
  export VK_ZENITY_LOG="$work/zenity.log"
  case ":$PATH:" in *":$VELKOR_SOURCE/tests/e2e/stubs:"*) ;; *) export PATH="$VELKOR_SOURCE/tests/e2e/stubs:$PATH" ;; esac
  : >"$VK_ZENITY_LOG"
}

# The question answered by keyboard alone, one case a line: the keys as xdotool names them, then
# the answer they give. Y and N wherever the focus is; Return and Space press the focused button;
# Tab, Right and Down move the focus on, Shift+Tab, Left and Up back, round the row both ways; a
# key the box does not know changes nothing. The same for every system's box.
vk_question_key_cases() {
  cat <<'CASES'
y                  Yes
n                  No
shift+n            No
Return             Yes
space              Yes
Escape             Cancel
Tab_Return         No
Tab_Tab_space      Cancel
Tab_Tab_Tab_Return Yes
shift+Tab_Return   Cancel
Right_Return       No
Down_Down_Return   Cancel
Left_Return        Cancel
Up_Up_Return       No
Right_Left_Return  Yes
Tab_Tab_y          Yes
a_Return           Yes
CASES
}
