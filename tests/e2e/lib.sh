# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared helpers of the end-to-end scripts: the file each of them sources, which sources the
# helpers of lib/ in turn. Sourcing it sets
# `set -euo pipefail`, makes a work directory ($work), and on every way out ends everything started
# through it (by process id) and removes $work. Byte work (hashes, pictures, sound) is done by $tool,
# built with the tests; $velkor and $capture are the program and the capture tool of the build tree.
# A script that this machine cannot run calls vk_skip: exit code 77, which ctest reports as skipped;
# ending with 77 any other way counts as a failure.
#
# This file is the common core. The helpers for each thing a test drives are in lib/, sourced below:
#   lib/servers.sh    X servers (Xvfb, Xorg with the dummy driver), openbox, the display's mode
#   lib/on_screen.sh  what is on an X screen: message boxes and windows, screenshots; the zenity
#                     stand-in for Wayland
#   lib/program.sh    the program started and waited for; what a run leaves behind
#   lib/frames.sh     which frame of the demo a picture shows; the stored hashes of the cycle
#   lib/runs.sh       whole checked runs: the sanitizer builds' cases, the refusals of a poor display
#   lib/sound.sh      music files of a given length, a private PulseAudio server
#   lib/web.sh        the web page's server
#   lib/wayland.sh    sway headless with its Xwayland: its keyboard, the demo's window, screenshots
#
#   vk_failed MESSAGE          reports a failure (stderr, and $work/failure if it is the first)
#   fail MESSAGE               ends the script as failed, showing the program's stderr if any
#   vk_skip REASON             ends the script as skipped (exit 77)
#   vk_require COMMAND...      skips unless every COMMAND is installed
#   vk_wait_for SECONDS COMMAND...   waits until COMMAND succeeds; returns 1 after SECONDS
#   vk_stamp VAR / vk_now_ns   the wall clock in nanoseconds, into VAR / printed
#   $vk_frame_rate, $vk_music_rate, $vk_player_buffer_ms   the demo's frames and the music's
#                              samples a second, the music player's device buffer in milliseconds
#   vk_await_or_kill PID       waits up to 5 s for PID to end, then kills it
#   vk_stop_since N            ends what was started after the first N processes (by id), keeps those
#   vk_stop_started            ends the program and every process started so far, newest first
#   vk_cleanup [STATUS]        the way out: everything stopped, $work removed, a stray 77 a failure
set -euo pipefail
# The first failure's message also goes to $work/failure (from subshells too), for a script that
# reports it.
vk_failed() {
  if [ -n "${work:-}" ] && [ ! -s "$work/failure" ]; then printf '%s\n' "$1" >"$work/failure" 2>/dev/null || true; fi
  echo "FAIL: $1" >&2
}
trap 'vk_failed "line $LINENO: $BASH_COMMAND exited $?"' ERR

velkor="$VELKOR_BUILD/velkor"
capture="$VELKOR_BUILD/velkor-capture"
tool=${VELKOR_E2E_TOOL:?"VELKOR_E2E_TOOL names velkor-e2e-tool (ctest sets it)"}
# shellcheck disable=SC2034 # the player's buffer is read by the tests that give PulseAudio its latency
read -r vk_frame_rate vk_music_rate vk_player_buffer_ms < <("$tool" facts)
work=$(mktemp -d)
vk_pids=()
vk_scratch=()  # folders outside $work (other users must reach them), removed at the end
vk_orphans=()  # processes started for us by one of ours, which outlive it for a moment
vk_pid=""
vk_port=""
vk_status=""
vk_exit_ns=""
vk_clicked_ns=""
vk_skipping=""

fail() {
  vk_failed "$*"
  if [ -s "$work/stderr" ]; then echo "--- program stderr:" >&2; cat "$work/stderr" >&2; fi
  exit 1
}

vk_skip() {
  echo "SKIP: $*"
  vk_skipping=1
  exit 77
}

vk_require() {
  local command missing=()
  for command in "$@"; do command -v "$command" >/dev/null || missing+=("$command"); done
  [ ${#missing[@]} -eq 0 ] || vk_skip "not installed: ${missing[*]} (scripts/setup test installs them)"
}

vk_await_or_kill() {
  timeout 5 tail -s 0.1 --pid="$1" -f /dev/null 2>/dev/null || kill -KILL "$1" 2>/dev/null || true
}

# All are asked to end before any is waited for, newest first: a server goes after its clients.
vk_stop_since() {
  local keep=$1 i
  for ((i = ${#vk_pids[@]} - 1; i >= keep; i--)); do kill -TERM "${vk_pids[i]}" 2>/dev/null || true; done
  for ((i = keep; i < ${#vk_pids[@]}; i++)); do vk_await_or_kill "${vk_pids[i]}"; done
  vk_pids=("${vk_pids[@]:0:keep}")
}

vk_stop_started() {
  local pid
  if [ -n "$vk_pid" ] && kill -0 "$vk_pid" 2>/dev/null; then kill -KILL "$vk_pid" 2>/dev/null || true; fi
  vk_pid=""
  # The message box runs in a child of the program; it goes with the X server anyway.
  vk_stop_since 0
  # Started on our behalf but not our children (sway's Xwayland): they end with what started them.
  for pid in "${vk_orphans[@]}"; do vk_await_or_kill "$pid"; done
  vk_orphans=()
}

# vk_cleanup [STATUS]: STATUS is the script's exit status, when a trap of the caller's runs first.
vk_cleanup() {
  local status=${1:-$?}
  vk_stop_started
  rm -rf "$work" "${vk_scratch[@]}"
  if [ "$status" -eq 77 ] && [ -z "$vk_skipping" ]; then exit 1; fi
}
trap vk_cleanup EXIT
trap 'exit 130' INT TERM

vk_wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# From bash's own clock: no process to start, which a busy machine can delay by a good part of a second.
vk_stamp() {
  local t=$EPOCHREALTIME
  printf -v "$1" '%s000' "${t//[!0-9]/}"
}
vk_now_ns() {
  local now
  vk_stamp now
  echo "$now"
}

vk_lib="$(dirname "${BASH_SOURCE[0]}")/lib"
# shellcheck source=lib/servers.sh
source "$vk_lib/servers.sh"
# shellcheck source=lib/on_screen.sh
source "$vk_lib/on_screen.sh"
# shellcheck source=lib/program.sh
source "$vk_lib/program.sh"
# shellcheck source=lib/frames.sh
source "$vk_lib/frames.sh"
# shellcheck source=lib/runs.sh
source "$vk_lib/runs.sh"
# shellcheck source=lib/sound.sh
source "$vk_lib/sound.sh"
# shellcheck source=lib/web.sh
source "$vk_lib/web.sh"
# shellcheck source=lib/wayland.sh
source "$vk_lib/wayland.sh"
