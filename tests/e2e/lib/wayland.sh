# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, $vk_pid, fail and the rest are ../lib.sh's
# A Wayland desktop for the end-to-end tests: sway 1.7 headless (wlroots, pixman renderer) with its
# Xwayland, and what a person does there: keys pressed, the demo's window found, the output seen.
# Sourced by ../lib.sh.
#
#   vk_start_sway [SIZE] [--no-xwayland]   sway with one output of SIZE (1920x1080 unless given),
#                              Xwayland (unless told not to: then DISPLAY is unset), a keyboard
#   vk_sway_key [KEY...]       presses each KEY in turn (none without one) on sway's keyboard (wtype):
#                              to the focused window; a KEY may hold modifiers, as shift+Tab
#   vk_sway_keyboards          how many keyboards sway's seat has
#   vk_sway_keyboards_more_than N   whether it has more than N
#   vk_sway_window_now         the demo's visible window now, as vk_sway_window prints it (fails if none);
#                              the demo's window is at least its 800 x 600 picture, its boxes are smaller
#   vk_sway_box_now [TITLE]    "X Y WIDTH HEIGHT" of the program's message box now (fails if none)
#   vk_sway_box [TITLE]        the same, once it is there (waits for it)
#   vk_sway_window_sized SIZE  whether that window is there, and of SIZE (as 800x600) unless SIZE is ""
#   vk_sway_window [SIZE]      "X Y WIDTH HEIGHT TYPE FULLSCREEN" of the demo's window (waits for it)
#   vk_sway_screenshot FILE [X Y W H]   raw RGB of the output (or that region), as the compositor shows it

# Exports WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SWAYSOCK and DISPLAY (its Xwayland).
vk_start_sway() {
  local size=${1:-1920x1080} xwayland=enable runtime as=()
  [ "${2:-}" = --no-xwayland ] && xwayland=disable
  vk_require sway swaymsg Xwayland grim wtype jq xhost
  runtime=$(mktemp -d /tmp/velkor-sway.XXXXXX)
  vk_scratch+=("$runtime")
  if [ "$(id -u)" -eq 0 ]; then
    # sway refuses to run as root; root's clients still reach it.
    chown nobody "$runtime"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # Otherwise Xwayland makes the folder of the X sockets, as that user.
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
  fi
  printf 'xwayland %s\noutput HEADLESS-1 resolution %s\n' "$xwayland" "$size" >"$runtime/config"
  chmod a+r "$runtime/config"
  (cd "$runtime" && exec "${as[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$runtime/config" >"$work/sway.log" 2>&1) &
  vk_pids+=($!)
  local socket
  vk_wait_for 15 sh -c "ls '$runtime'/sway-ipc.*.sock" || fail "sway did not start: $(tail -3 "$work/sway.log")"
  socket=$(ls "$runtime"/sway-ipc.*.sock)
  export SWAYSOCK=$socket XDG_RUNTIME_DIR=$runtime
  WAYLAND_DISPLAY=$(cd "$runtime" && ls wayland-*[0-9])
  export WAYLAND_DISPLAY
  vk_wait_for 10 swaymsg -t get_version || fail "sway does not answer: $(tail -3 "$work/sway.log")"
  if [ $xwayland = disable ]; then
    unset DISPLAY
    vk_sway_key
    return
  fi
  # Its Xwayland is the one its own clients are given; it lets in the user of the tests.
  swaymsg exec "printenv DISPLAY >$runtime/display" >/dev/null
  vk_wait_for 10 test -s "$runtime/display" || fail "sway offers no Xwayland"
  DISPLAY=$(cat "$runtime/display")
  export DISPLAY
  swaymsg exec "xhost +si:localuser:$(id -un) >$runtime/xhost.log 2>&1" >/dev/null
  vk_wait_for 15 xdpyinfo || fail "sway's Xwayland ($DISPLAY) does not let us in: $(cat "$runtime/xhost.log" 2>/dev/null)"
  # sway starts Xwayland detached from itself; it ends a moment after sway.
  local p
  for p in /proc/[0-9]*; do
    [[ "$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)" == "Xwayland $DISPLAY "* ]] && vk_orphans+=("${p#/proc/}")
  done
  # A person's keyboard: without one no window gets the keyboard focus.
  vk_sway_key ""
}

# vk_sway_key KEY...: presses each KEY (an XKB key name, after any modifiers it is given with, as
# shift+Tab) on sway's seat. The keyboard that presses them stays (wtype's pause keeps its virtual
# keyboard for ten minutes) and takes the place of the one before: a seat whose last keyboard went
# away tells new clients "no keymap", and SDL 2.26's Wayland backend dies of that (in
# xkb_state_update_mask).
vk_keyboard=""
vk_sway_keyboards() { swaymsg -t get_inputs | jq '[.[] | select(.type == "keyboard")] | length'; }
vk_sway_keyboards_more_than() { [ "$(vk_sway_keyboards)" -gt "$1" ]; }
vk_sway_key() {
  local press=() before=$vk_keyboard count key modifier
  for key in "$@"; do
    [ -n "$key" ] || continue
    local modifiers=()
    while [[ $key == *+* ]]; do
      modifiers+=("${key%%+*}")
      key=${key#*+}
    done
    for modifier in "${modifiers[@]}"; do press+=(-M "$modifier"); done
    press+=(-k "$key")
    for modifier in "${modifiers[@]}"; do press+=(-m "$modifier"); done
    press+=(-s 60)
  done
  count=$(vk_sway_keyboards)
  wtype "${press[@]}" -s 600000 &
  vk_keyboard=$!
  vk_pids+=("$vk_keyboard")
  vk_wait_for 10 vk_sway_keyboards_more_than "$count" || fail "no new keyboard on sway's seat"
  if [ -n "$before" ]; then
    sleep 0.2
    kill -TERM "$before"
  fi
}

# The demo's visible window in sway's tree, as "X Y WIDTH HEIGHT TYPE FULLSCREEN" (the client area).
vk_sway_window_now() {
  # shellcheck disable=SC2016 # jq's variables
  swaymsg -t get_tree | jq -r --argjson pid "$vk_pid" '.. | objects
    | select(.pid? == $pid and .visible == true and (.type == "con" or .type == "floating_con"))
    | select(.fullscreen_mode == 1 or (.window_rect.width >= 800 and .window_rect.height >= 600))
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.type) \(.fullscreen_mode)"' |
    awk 'NR == 1' | grep .
}
vk_sway_box_now() {
  # shellcheck disable=SC2016 # jq's variables
  swaymsg -t get_tree | jq -r --argjson pid "$vk_pid" --arg title "${1:-}" '.. | objects
    | select(.pid? == $pid and .visible == true and (.type == "con" or .type == "floating_con"))
    | select(.fullscreen_mode == 0 and (.window_rect.width < 800 or .window_rect.height < 600))
    | select($title == "" or .name == $title)
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' |
    awk 'NR == 1' | grep .
}
vk_sway_box() {
  vk_wait_for 15 vk_sway_box_now "${1:-}" || fail "sway shows no message box${1:+ \"$1\"}"
  # Its buttons are drawn once it is shown.
  sleep 0.3
  vk_sway_box_now "${1:-}"
}
vk_sway_window_sized() {
  local found
  found=$(vk_sway_window_now) || return 1
  [ -z "$1" ] || [[ "$found" == *" ${1%x*} ${1#*x} "* ]]
}
# As sway's tree shows it once visible; TYPE is con or floating_con. With SIZE, waits until it has
# that size too.
vk_sway_window() {
  vk_wait_for 15 vk_sway_window_sized "${1:-}" ||
    fail "sway shows no window of the demo${1:+ at $1}: $(swaymsg -t get_tree |
      jq -c '[.. | objects | select(.pid?) | {name, pid, visible, window_rect}]')"
  vk_sway_window_now
}

vk_sway_screenshot() {
  local file=$1 region=()
  [ $# -eq 5 ] && region=(-g "$2,$3 ${4}x$5")
  timeout 10 grim -t ppm "${region[@]}" - | convert ppm:- -depth 8 "rgb:$file"
}
