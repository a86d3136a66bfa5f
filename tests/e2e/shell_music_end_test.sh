#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The demo ends by itself when its music has been played: a 3-second tune closes the window about
# three seconds after the answer, with exit code 0; the same without any audio output, where the
# music "plays" in silence at the pace of the clock and the program says so once.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune "$demo/tune1_g.mp3" 3
vk_start_xvfb 24

for audio in dummy none; do
  VK_AUDIO=$audio vk_start_velkor "$demo"
  box=$(vk_find_box "Velkor by Nubo")
  vk_box_click "$box" 1
  vk_wait_exit 15
  took=$(((vk_exit_ns - vk_clicked_ns) / 1000000))
  [ "$vk_status" -eq 0 ] || fail "$audio audio: exit $vk_status after the music, not 0"
  # Three seconds of music, the end noticed within the timer's 100 ms, plus start and shutdown.
  { [ "$took" -ge 2900 ] && [ "$took" -le 4500 ]; } || fail "$audio audio: ended $took ms after the answer, not about 3000"
  silent_notes=$(grep -c 'no audio output' "$work/stderr" || true)
  if [ $audio = none ]; then
    [ "$silent_notes" -eq 1 ] || fail "silent playback was announced $silent_notes times"
  else
    [ "$silent_notes" -eq 0 ] || fail "playback with an audio device claims to be silent"
  fi
done
echo PASS
