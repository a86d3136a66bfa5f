#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The "Fullscreen?" question answered by keyboard alone, as a person types under a window manager
# (openbox on Xvfb): every key of vk_question_key_cases gives its answer, which shows in what the
# program does next (Yes tries full screen, which Xvfb's lone 1024 x 768 mode ends silently with
# exit code 1; No opens the demo's window; Cancel ends with 0, no window); and the box shows where
# the focus is, round the row and back.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox

demo="$work/demo"
mkdir -p "$demo"
vk_make_tune "$demo/tune1_g.mp3" 20
vk_start_xvfb 24
vk_start_openbox

# The box ($box), with the keyboard's focus: keys are typed (XTEST), not sent to a window.
question_box() {
  vk_start_velkor "$demo"
  box=$(vk_find_box "Velkor by Nubo")
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  vk_wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $((box)) ]" || fail "the question box does not get the focus"
}

demo_window() { vk_demo_windows >/dev/null; }
ended_or_windowed() { ! kill -0 "$vk_pid" 2>/dev/null || demo_window; }

# What the program did after the answer, into $got: Yes, No or Cancel.
answer_taken() {
  vk_wait_for 10 ended_or_windowed || fail "no answer was taken"
  if demo_window; then
    xdotool key --window "$(vk_find_window)" Escape 2>/dev/null
    vk_wait_exit 10
    [ "$vk_status" -eq 0 ] || fail "the window after No: exit $vk_status after Escape"
    got=No
    return
  fi
  vk_wait_exit 10
  if grep -q 'velkor:' "$work/stderr"; then fail "the answer printed: $(cat "$work/stderr")"; fi
  case $vk_status in
    1) got=Yes ;;
    0) got=Cancel ;;
    *) fail "exit $vk_status after the question" ;;
  esac
}

while read -r keys expected; do
  question_box
  # shellcheck disable=SC2046 # one word a key
  xdotool key --delay 60 $(tr _ ' ' <<<"$keys")
  answer_taken
  [ "$got" = "$expected" ] || fail "${keys//_/ }: $got, not $expected"
  vk_no_leftovers "$demo" tune1_g.mp3
  printf 'ok   %-22s %s\n' "${keys//_/ }" "$got"
done < <(vk_question_key_cases)

# The focus is drawn: each Tab changes the box, and three bring it back as it was.
question_box
vk_screenshot "$box" "$work/focus0.rgb"
for step in 1 2 3; do
  xdotool key Tab
  sleep 0.3
  vk_screenshot "$box" "$work/focus$step.rgb"
done
cmp -s "$work/focus0.rgb" "$work/focus1.rgb" && fail "Tab does not show the focus moving"
cmp -s "$work/focus1.rgb" "$work/focus2.rgb" && fail "a second Tab does not show the focus moving"
cmp -s "$work/focus0.rgb" "$work/focus3.rgb" || fail "three Tabs do not bring the box back as it was"
xdotool key Escape
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "Escape after the Tabs: exit $vk_status, not 0"
echo "ok   the focus is drawn where it is, round the row"
echo PASS
