# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, $velkor, fail and the rest are ../lib.sh's
# The program under test: started in a folder of music, waited for, and what it leaves behind once
# it has ended. Sourced by ../lib.sh.
#
#   vk_start_velkor DIR [ARG...]   the program in DIR with ARGs, in the background: $vk_pid, stderr in $work/stderr
#   vk_wait_exit SECONDS       waits for it; sets $vk_status and $vk_exit_ns (when it was seen to end)
#   vk_processes_in DIR        "PID NAME" of every process whose working folder is DIR
#   vk_no_leftovers DIR LIST   nothing of a finished run is left (processes, files, windows)
#   vk_partial_files DIR...    files the capture tool left under the name of one not yet whole
#                              ($vk_partial_name, a pattern for find)

# SDL's audio driver is $VK_AUDIO, by default "dummy" (no sound card needed; "system": SDL chooses);
# $VK_WRAP, if set, is a command prefix (e.g. setpriv).
vk_start_velkor() {
  local dir=$1
  shift
  local audio=(SDL_AUDIODRIVER="${VK_AUDIO:-dummy}")
  [ "${VK_AUDIO:-}" = system ] && audio=(-u SDL_AUDIODRIVER)
  local wrap
  read -r -a wrap <<<"${VK_WRAP:-}"
  : >"$work/stderr"
  (cd "$dir" && exec "${wrap[@]}" env "${audio[@]}" "$velkor" "$@" 2>"$work/stderr") &
  vk_pid=$!
}

# shellcheck disable=SC2034 # $vk_status is read by the callers
vk_wait_exit() {
  local seconds=$1
  # A short check interval: the moment of the end is measured by some tests.
  timeout "$seconds" tail -s 0.02 --pid="$vk_pid" -f /dev/null || fail "the program did not end within $seconds s"
  vk_stamp vk_exit_ns
  vk_status=0
  wait "$vk_pid" || vk_status=$?
  vk_pid=""
}

# The capture tool writes each file as DIR/.NAME.velkor-partial until it is whole.
vk_partial_name='.*.velkor-partial'
vk_partial_files() { find "$@" -name "$vk_partial_name"; }

# The program runs in its music's folder, and so do its children (the message box's): whatever
# still works there is left of a run.
vk_processes_in() {
  local dir=$1 p name
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/cwd" 2>/dev/null)" = "$dir" ]; then
      name=$(cat "$p/comm" 2>/dev/null || true)
      echo "${p#/proc/} $name"
    fi
  done
}

# vk_no_leftovers DIR LISTING: no process works in DIR, the files of DIR are LISTING (`ls -A`) as
# before the run, and no box or demo window is on the display.
vk_no_leftovers() {
  local dir=$1 listing=$2 left pid name title
  left=$(vk_processes_in "$dir")
  if [ -n "$left" ]; then
    read -r pid name <<<"$left"
    fail "process $pid ($name) is still running in $dir"
  fi
  # shellcheck disable=SC2012 # the listing is compared as the caller wrote it down, names only
  [ "$(ls -A "$dir")" = "$listing" ] || fail "the run changed the files in $dir: $(ls -A "$dir" | tr '\n' ' ')"
  for title in velkor "Velkor by Nubo" "16 bit color mode detected"; do
    if vk_box_ids "$title" >/dev/null 2>&1; then fail "a window \"$title\" is left on the screen"; fi
  done
  if [ -n "$(xdotool search --name 'Velkor by Nubo' 2>/dev/null)" ]; then fail "the demo's window is left"; fi
  if [ -n "${SWAYSOCK:-}" ] && swaymsg -t get_tree | jq -e '[.. | objects | select(.name? == "Velkor by Nubo" or .name? == "velkor")] | length > 0' >/dev/null; then
    fail "a window of the program is left in sway's tree"
  fi
}
