# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, $vk_pid, fail and the rest are ../lib.sh's
# Whole runs of the program, each checked from its start to its exit code: the cases the sanitizer
# builds go through, and the two refusals of a display without 32-bit colour at 800 x 600. Sourced
# by ../lib.sh.
#
#   vk_sanitizer_case WHAT DIR ANSWER EXIT      one run of a sanitizer build, ending with EXIT, no report
#   vk_expect_silent_fullscreen_end DIR WHAT   Yes without an 800 x 600 mode: exit 1, silently
#   vk_expect_colour_refusal DIR WHAT          No on a 16-bit desktop: the colour message, then exit 1

# vk_sanitizer_case WHAT DIR ANSWER EXIT: runs $velkor, a sanitizer build, in DIR; ANSWER is what is
# done at the first box (ok, cancel, yes, no-escape, no-term, no-end). The run must end with EXIT
# and without a line matching $vk_sanitizer_report on stderr.
vk_sanitizer_case() {
  local what=$1 dir=$2 answer=$3 expected=$4 box window triggered started key
  vk_start_velkor "$dir"
  case $answer in
    ok | cancel | yes)
      box=$(vk_find_box)
      key=Return
      [ "$answer" = cancel ] && key=Escape
      xdotool key --window "$box" $key 2>/dev/null
      vk_stamp triggered
      ;;
    no-*)
      vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
      started=$vk_clicked_ns
      triggered=$started
      ;;
  esac
  case $answer in
    no-escape)
      window=$(vk_find_window)
      sleep 3
      vk_screenshot "$window" "$work/shot.rgb"
      vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" 30000 >/dev/null ||
        fail "$what: the window shows no frame of the demo"
      xdotool key --window "$window" Escape
      vk_stamp triggered
      ;;
    no-term)
      vk_find_window >/dev/null
      sleep 1
      kill -TERM "$vk_pid"
      vk_stamp triggered
      ;;
  esac
  vk_wait_exit 30
  [ "$vk_status" -eq "$expected" ] || fail "$what: exit $vk_status, not $expected"
  if grep -qE "${vk_sanitizer_report:?set by the calling script}" "$work/stderr"; then
    fail "$what: a sanitizer report"
  fi
  echo "ok   $what: exit $vk_status $(((vk_exit_ns - triggered) / 1000000)) ms after it, no report"
}

# vk_expect_silent_fullscreen_end DIR WHAT: Yes on a display without an 800 x 600 32-bit mode at
# 60 Hz ends silently with exit code 1, the desktop's 1024 x 768 untouched and nothing left.
vk_expect_silent_fullscreen_end() {
  local dir=$1 what=$2
  vk_start_velkor "$dir"
  xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "$what, full screen: exit $vk_status, not 1"
  if grep -q 'velkor:' "$work/stderr"; then fail "$what: the failed mode switch printed a message"; fi
  [ "$(vk_screen_size)" = 1024x768 ] || fail "$what: the desktop went to $(vk_screen_size)"
  vk_no_leftovers "$dir" tune1_g.mp3
}

# vk_expect_colour_refusal DIR WHAT: No on a 16-bit desktop shows "I only do 32 bit color." under
# "16 bit color mode detected" (also on stderr); OK ends with exit code 1 and nothing left.
vk_expect_colour_refusal() {
  local dir=$1 what=$2 box
  vk_start_velkor "$dir"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  box=$(vk_find_box "16 bit color mode detected")
  grep -q "16 bit color mode detected: I only do 32 bit color." "$work/stderr" || fail "$what: the colour message is not on stderr"
  xdotool key --window "$box" Return 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "$what, windowed: exit $vk_status, not 1"
  vk_no_leftovers "$dir" tune1_g.mp3
}
