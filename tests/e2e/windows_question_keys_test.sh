#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's "Fullscreen?" question under Wine answered by keyboard alone, as a person
# types under openbox on Xvfb: every key of vk_question_key_cases gives its answer, as it does on
# Linux. The answer shows in what the program does next: Yes tries full screen, which Xvfb's lone
# 1024 x 768 mode refuses (an end with exit code 1); No opens the demo's window; Cancel ends with 0
# and no window.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wine.sh
source "$(dirname "$0")/wine.sh"
vk_require_desktop openbox
vk_use_wine

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune "$demo/tune1_g.mp3" 20
vk_start_xvfb 24
vk_start_openbox

ended_or_windowed() { ! kill -0 "$vk_pid" 2>/dev/null || vk_wine_window_now; }

# What the program did after the answer, into $got: Yes, No or Cancel.
answer_taken() {
  vk_wait_for 20 ended_or_windowed || fail "no answer was taken"
  if vk_wine_window_now >/dev/null; then
    vk_wine_key "$(vk_wine_window)" Escape
    vk_wait_exit 20
    [ "$vk_status" -eq 0 ] || fail "the window after No: exit $vk_status after Escape"
    got=No
    return
  fi
  vk_wait_exit 20
  case $vk_status in
    1) got=Yes ;;
    0) got=Cancel ;;
    *) fail "exit $vk_status after the question" ;;
  esac
}

while read -r keys expected; do
  vk_start_velkor "$demo"
  # shellcheck disable=SC2046 # one word a key
  vk_wine_key "$(vk_wine_box "Velkor by Nubo")" $(tr _ ' ' <<<"$keys")
  answer_taken
  [ "$got" = "$expected" ] || fail "${keys//_/ }: $got, not $expected"
  vk_wine_ended "$demo" tune1_g.mp3
  printf 'ok   %-22s %s\n' "${keys//_/ }" "$got"
done < <(vk_question_key_cases)
echo PASS
