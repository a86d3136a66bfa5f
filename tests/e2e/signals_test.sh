#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGINT, SIGTERM and SIGHUP at every moment of a run: each ends the program within half a second
# with exit code 0, and leaves no window, no box, no process and no switched display mode. The
# boxes are windows of the program's own, with no process of their own; a SIGKILL while the
# question is shown takes it off the screen too.
# Prints the table of moments x signals with the measured times. The full-screen moment needs the
# dummy Xorg server (root); without it that row is reported skipped and the script exits 77.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop

limit_ms=500
mkdir -p "$work/tune" "$work/none" "$work/text"
vk_make_tune "$work/tune/tune1_g.mp3" 30
echo "not an mp3" >"$work/text/tune1_g.mp3"
table="$work/table"
: >"$table"

# vk_handles_signals PID: the program (not yet the shell that starts it) catches SIGHUP, SIGINT and
# SIGTERM (bits 0, 1 and 14 of its caught signals).
vk_handles_signals() {
  local caught
  [ "$(cat "/proc/$1/comm" 2>/dev/null)" = velkor ] || return 1
  caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$caught" ] && (((16#$caught & 0x4003) == 0x4003))
}

# reach MOMENT: starts the program and brings it to MOMENT; sets $dir to its working directory.
reach() {
  local box window
  case $1 in
    # As soon as its handlers are in place, the first thing it does: a signal before that ends it
    # by the system's default, as it would any program that has not started yet.
    start-up)
      dir=$work/tune
      vk_start_velkor "$dir"
      vk_wait_for 10 vk_handles_signals "$vk_pid" || fail "the program did not take over SIGINT, SIGTERM and SIGHUP"
      ;;
    no-music-box) dir=$work/none; vk_start_velkor "$dir"; vk_find_box velkor >/dev/null ;;
    bad-file-box) dir=$work/text; vk_start_velkor "$dir"; vk_find_box velkor >/dev/null ;;
    question) dir=$work/tune; vk_start_velkor "$dir"; vk_find_box "Velkor by Nubo" >/dev/null ;;
    play | shutdown | full-screen)
      dir=$work/tune
      vk_start_velkor "$dir"
      box=$(vk_find_box "Velkor by Nubo")
      if [ "$1" = full-screen ]; then
        vk_box_click "$box" 0
        # shellcheck disable=SC2016 # for the inner shell, which runs it until the mode has switched
        vk_wait_for 10 sh -c '[ "$(xrandr --current | awk "/current/ { print \$8 \$10; exit }")" = "800600," ]' ||
          fail "the display did not switch to 800x600"
      else
        vk_box_click "$box" 1
      fi
      window=$(vk_find_window)
      sleep 0.5
      # Escape starts the orderly end (clock, player, mode); the signal lands in the middle of it.
      if [ "$1" = shutdown ]; then xdotool key --window "$window" Escape; sleep 0.05; fi
      ;;
  esac
}

# cell MOMENT SIGNAL [SCREEN]: one run; SCREEN is the mode the display must show afterwards.
cell() {
  local moment=$1 signal=$2 screen=${3:-} listing sent elapsed
  listing=$(ls -A "$work/tune")
  reach "$moment"
  kill -0 "$vk_pid" 2>/dev/null || fail "$moment: the program ended before the signal"
  case $moment in
    *box | question) if pgrep -P "$vk_pid" >/dev/null; then fail "$moment: the box has a process of its own"; fi ;;
  esac
  vk_stamp sent
  kill -"$signal" "$vk_pid"
  vk_wait_exit 10
  elapsed=$(((vk_exit_ns - sent) / 1000000))
  printf '%-13s %-4s exit %s %5d ms\n' "$moment" "$signal" "$vk_status" "$elapsed" >>"$table"
  [ "$vk_status" -eq 0 ] || fail "$moment, SIG$signal: exit code $vk_status, not 0"
  [ "$elapsed" -le "$limit_ms" ] || fail "$moment, SIG$signal: ended after $elapsed ms (limit $limit_ms)"
  vk_no_leftovers "$dir" "$(ls -A "$dir")"
  [ "$(ls -A "$work/tune")" = "$listing" ] || fail "$moment, SIG$signal: files changed"
  [ -z "$screen" ] || [ "$(vk_screen_size)" = "$screen" ] ||
    fail "$moment, SIG$signal: the display mode is $(vk_screen_size), not $screen"
}

signals=(INT TERM HUP)
vk_start_xvfb
for moment in start-up no-music-box bad-file-box question play shutdown; do
  for signal in "${signals[@]}"; do cell "$moment" "$signal"; done
done

# SIGKILL while the question is shown: the question must not stay on the screen.
no_question() { ! vk_box_ids "Velkor by Nubo"; }
reach question
kill -KILL "$vk_pid"
vk_wait_exit 5
vk_wait_for 2 no_question || fail "the question stays on the screen"
printf '%-13s %-4s box gone\n' "question" "KILL" >>"$table"

skipped=""
if [ "$(id -u)" -eq 0 ] && command -v Xorg >/dev/null; then
  vk_stop_started
  vk_start_xorg_dummy
  for signal in "${signals[@]}"; do cell full-screen "$signal" 1024x768; done
else
  skipped=1
  printf '%-13s skipped: the dummy Xorg server needs root\n' full-screen >>"$table"
fi
cat "$table"
[ -z "$skipped" ] || vk_skip "the full-screen moment needs root"
echo "signals: all cases passed"
