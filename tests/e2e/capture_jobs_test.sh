#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The capture on every core, as a user runs it: --jobs 1 and --jobs 4 (and the default) write the
# same PNG files and the same hash lines; the progress bar shows on a terminal (a pseudo-terminal
# here), never in a pipe or with --quiet; Ctrl-C at any moment of a run ends it with 130 and
# leaves no partial file and nothing running.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require script ffmpeg ffprobe sox lame
cd "$work"

# The same bytes in the same order, whatever the number of jobs.
for jobs in 1 4 default; do
  options=(); [ $jobs = default ] || options=(--jobs "$jobs")
  "$capture" --from 590 --to 900 --length-ms 150000 --hash "${options[@]}" >"hashes.$jobs" 2>/dev/null
  "$capture" --from 590 --to 629 --length-ms 150000 --png "png.$jobs" --scale 2 "${options[@]}" 2>/dev/null
done
for jobs in 4 default; do
  cmp -s hashes.1 "hashes.$jobs" || fail "--jobs $jobs printed other hash lines than one job"
  diff -r png.1 "png.$jobs" >/dev/null || fail "--jobs $jobs wrote other PNG files than one job"
done
[ "$(wc -l <hashes.1)" -eq 311 ] || fail "not one hash line per frame"
[ "$(find png.1 -name '*.png' | wc -l)" -eq 40 ] || fail "not one PNG file per frame"

# The progress bar: on a terminal, not in a pipe, not with --quiet.
bar() { grep -c 's left' "$1" || true; }
script -qfec "$capture --to 300 --length-ms 150000 --hash --jobs 2 >/dev/null" /dev/null >tty.log
[ "$(bar tty.log)" -gt 0 ] || fail "no progress bar on a terminal: $(tr '\r' '\n' <tty.log | tail -2)"
script -qfec "$capture --to 300 --length-ms 150000 --hash --quiet >/dev/null" /dev/null >quiet.log
[ "$(bar quiet.log)" -eq 0 ] || fail "--quiet showed the progress bar on a terminal"
grep -q 'rendered 300 frames' quiet.log || fail "--quiet left out the summary line"
"$capture" --to 300 --length-ms 150000 --hash 2>pipe.log >/dev/null
[ "$(bar pipe.log)" -eq 0 ] || fail "the progress bar went into a pipe"

# Ctrl-C early, in the middle and late: exit 130, no partial PNG, video or sound file, no ffmpeg
# left; what was kept is whole.
vk_make_tune tune.mp3 3
for delay in 0.05 0.4 1.5; do
  for run in png video; do
    mkdir "run" && cd run
    case $run in
      png) "$capture" --to 100000 --length-ms 150000 --png out --jobs 4 --scale 2 2>../stderr & ;;
      video) "$capture" --to 100000 --music ../tune.mp3 --video v.mkv --codec utvideo 2>../stderr & ;;
    esac
    pid=$!
    sleep "$delay"
    kill -INT $pid
    status=0; wait $pid || status=$?
    [ $status -eq 130 ] || fail "$run: Ctrl-C after $delay s: exit $status, not 130"
    left=$(find . -name "$vk_partial_name" -o -name 'v.mkv')
    [ -z "$left" ] || fail "$run: Ctrl-C after $delay s left $left"
    last=$(find . -name '*.png' | sort | tail -n 1)
    [ -z "$last" ] || ffmpeg -nostdin -v error -i "$last" -f null - || fail "$run: $last is not whole"
    cd ..
    [ -z "$(vk_processes_in "$work/run")" ] || fail "$run: still running after Ctrl-C: $(vk_processes_in "$work/run")"
    rm -rf run
  done
done
echo "capture jobs: all cases passed"
