#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The "Fullscreen?" question answered by keyboard alone on sway 1.7 with no Xwayland and no zenity:
# the question is the program's own Wayland window (SDL's Wayland backend), and every key of
# vk_question_key_cases gives its answer there as on X11 and Windows. The answer shows in sway's
# tree: Yes a full-screen window, No a floating 800 x 600 one, Cancel none and exit 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop sway

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune "$demo/tune1_g.mp3" 20
vk_start_sway 1920x1080 --no-xwayland
export SDL_VIDEODRIVER=wayland
vk_zenity

ended_or_windowed() { ! kill -0 "$vk_pid" 2>/dev/null || vk_sway_window_now; }

# What the program did after the answer, into $got: Yes, No or Cancel.
answer_taken() {
  local window
  vk_wait_for 15 ended_or_windowed || fail "no answer was taken"
  if window=$(vk_sway_window_now); then
    case $window in
      *" 1") got=Yes ;;
      *" 800 600 floating_con 0") got=No ;;
      *) fail "the window after the answer: $window" ;;
    esac
    kill -TERM "$vk_pid"
    vk_wait_exit 15
    [ "$vk_status" -eq 0 ] || fail "SIGTERM after $got: exit $vk_status, not 0"
    return
  fi
  vk_wait_exit 15
  [ "$vk_status" -eq 0 ] || fail "no window, and exit $vk_status after the question"
  got=Cancel
}

while read -r keys expected; do
  vk_start_velkor "$demo"
  vk_sway_box "Velkor by Nubo" >/dev/null
  # shellcheck disable=SC2046 # one word a key
  vk_sway_key $(tr _ ' ' <<<"$keys")
  answer_taken
  [ "$got" = "$expected" ] || fail "${keys//_/ }: $got, not $expected"
  vk_no_leftovers "$demo" tune1_g.mp3
  printf 'ok   %-22s %s\n' "${keys//_/ }" "$got"
done < <(vk_question_key_cases)
[ ! -s "$VK_ZENITY_LOG" ] || fail "zenity was asked: $(cat "$VK_ZENITY_LOG")"
echo PASS
