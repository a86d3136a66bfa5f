#!/usr/bin/env bash
# The program of the ThreadSanitizer build (build-tsan, or $VELKOR_TSAN_BUILD) on the ways through
# it where its threads meet: the frame clock handing frames to the main thread, the audio callback
# feeding the device while the main thread reads the position, the 100 ms timer, and the signal
# handler. Each run ends with its own exit code and without a single report.
source "$(dirname "$0")/lib.sh"
velkor=${VELKOR_TSAN_BUILD:-$VELKOR_SOURCE/build-tsan}/velkor
[ -x "$velkor" ] || vk_skip "no ThreadSanitizer build at $velkor (./test builds build-tsan)"
vk_require_desktop

# A distinct exit code for a report, which the program's own codes cannot be taken for.
export TSAN_OPTIONS="exitcode=66 halt_on_error=0 second_deadlock_stack=1"

# tsan_case WHAT DIR END: answers No, lets frames play, then ends by END (escape, term or end).
tsan_case() {
  local what=$1 dir=$2 ending=$3 window
  vk_start_velkor "$dir"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  window=$(vk_find_window)
  case $ending in
    escape) sleep 3; xdotool key --window "$window" Escape ;;
    term) sleep 2; kill -TERM "$vk_pid" ;;
    end) ;;
  esac
  vk_wait_exit 60
  if grep -q 'ThreadSanitizer' "$work/stderr"; then fail "$what: a ThreadSanitizer report"; fi
  [ "$vk_status" -eq 0 ] || fail "$what: exit $vk_status, not 0"
  echo "ok   $what: exit 0, no report"
}

mkdir -p "$work/long" "$work/short"
vk_make_tune "$work/long/tune1_g.mp3" 30
vk_make_tune "$work/short/tune1_g.mp3" 3
vk_start_xvfb

tsan_case "No, 3 s of frames, Escape" "$work/long" escape
tsan_case "No, frames, SIGTERM" "$work/long" term
tsan_case "No, the music's end (3 s)" "$work/short" end
echo PASS
