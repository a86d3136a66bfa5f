# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work and the other helpers are lib.sh's, sourced first
# Helpers of the tests that run the Windows build (build-windows, or $VELKOR_WINDOWS_BUILD) under
# Wine; source after lib.sh. The program is then driven with lib.sh's own helpers, as on Linux.
#
#   vk_use_wine                this test's own scratch Wine prefix (asking nothing: no Mono, no
#                              Gecko), a copy of the build tree's; $velkor becomes velkor.exe
#                              under Wine, so vk_start_velkor starts it; on the way out the
#                              prefix's server and everything of it ends
#   vk_wine_program EXE        $velkor runs EXE (a velkor.exe elsewhere) under Wine instead
#   vk_wine_box TITLE          id of the visible message box TITLE that Wine shows (waits for it)
#   vk_wine_answer ID ANSWER   Yes, No or Cancel in the question box, by keyboard
#   vk_wine_key WINDOW KEY...  presses keys in WINDOW, as a keyboard does
#   vk_wine_window             id of the demo's visible 800 x 600 window (waits for it)
#   vk_wine_ended DIR LISTING  after the program's end: its prefix's server ends by itself, and
#                              nothing of it is left (lib.sh's vk_no_leftovers, and no process of
#                              the prefix)

windows_build=${VELKOR_WINDOWS_BUILD:-$VELKOR_SOURCE/build-windows}

vk_use_wine() {
  vk_require wine wineserver
  [ -x "$windows_build/velkor.exe" ] || [ -f "$windows_build/velkor.exe" ] ||
    fail "no Windows build at $windows_build: build it first (scripts/build windows; ctest does it in build.windows)"
  # shellcheck source=../../cmake/wine-environment.sh
  . "$VELKOR_SOURCE/cmake/wine-environment.sh"
  velkor_wine_environment "$work/wine"
  # A copy of the one the build made (drawing the icon): a second of copying, not ten of Wine's
  # first start.
  [ -d "$windows_build/wine-prefix/drive_c" ] || fail "the Windows build has no Wine prefix ($windows_build/wine-prefix)"
  cp -a "$windows_build/wine-prefix" "$WINEPREFIX"
  vk_wine_program "$windows_build/velkor.exe"
  trap 'vk_wine_cleanup $?' EXIT
}

vk_wine_program() {
  velkor="$work/velkor-under-wine"
  printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$1" >"$velkor"
  chmod +x "$velkor"
}

vk_wine_cleanup() {
  local status=$1
  # Nothing to end is the usual case: each run's server has ended with it.
  wineserver -k 2>/dev/null || true
  vk_cleanup "$status"
}

# Processes of this test's prefix: Wine's own (wineserver, services) and the program; the prefix is
# in the environment of the test's other processes too, so Wine's are told by their names.
vk_wine_processes() {
  local p comm
  for p in /proc/[0-9]*; do
    comm=$(cat "$p/comm" 2>/dev/null) || continue
    [[ $comm == wine* || $comm == *.exe ]] || continue
    { tr '\0' '\n' <"$p/environ" | grep -xF "WINEPREFIX=$WINEPREFIX" >/dev/null; } 2>/dev/null && echo "${p#/proc/} $comm"
  done
  return 0
}

# Wine's windows are X toplevels named as on Windows: the box and the demo's window share the
# caption "Velkor by Nubo", and the box is the one that is not 800 x 600.
vk_wine_windows_named() {
  local title=$1 id info
  for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
    # Read whole: a reader that stops early (grep -q) would fail the pipe under pipefail.
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    [[ $info == *IsViewable* ]] || continue
    echo "$id $(awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h }' <<<"$info")"
  done
}
vk_wine_box_now() { vk_wine_windows_named "$1" | awk '$2 != "800x600" { print $1; exit }' | grep .; }
vk_wine_box() {
  vk_wait_for 30 vk_wine_box_now "$1" || fail "no message box \"$1\" appeared"
  # Its buttons take the keyboard once it has the focus.
  sleep 0.5
  vk_wine_box_now "$1"
}

vk_wine_answer() {
  local box=$1 keys
  [ -n "$box" ] || fail "no box to answer $2 in"
  case $2 in
    Yes) keys=(Return) ;;
    # The question's default button, Yes, has the focus; the next in the tab order is No.
    No) keys=(Tab space) ;;
    Cancel) keys=(Escape) ;;
    *) fail "vk_wine_answer: Yes, No or Cancel, not $2" ;;
  esac
  vk_stamp vk_clicked_ns
  vk_wine_key "$box" "${keys[@]}"
}

# Keys as a keyboard presses them (XTEST), to WINDOW once it is active: Wine takes a key sent to a
# window (xdotool key --window) whose release never comes for pressed still, and the next window of
# the program to get the focus then sees it pressed.
vk_wine_key() {
  local window=$1; shift
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key "$@"
}

vk_wine_window_now() { vk_wine_windows_named "Velkor by Nubo" | awk '$2 == "800x600" { print $1; exit }' | grep .; }
vk_wine_window() {
  vk_wait_for 30 vk_wine_window_now || fail "the demo window did not appear"
  vk_wine_window_now
}

vk_wine_ended() {
  local dir=$1 listing=$2 left
  timeout 30 wineserver -w || fail "Wine's server did not end after the program"
  left=$(vk_wine_processes)
  [ -z "$left" ] || fail "left running after the program's end: $left"
  vk_no_leftovers "$dir" "$listing"
}
