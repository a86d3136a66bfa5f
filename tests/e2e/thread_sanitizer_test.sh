#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program of the ThreadSanitizer build (build-tsan, or $VELKOR_TSAN_BUILD) on the ways through
# it where its threads meet: the frame clock handing frames to the main thread, the audio callback
# feeding the device while the main thread reads the position, the 100 ms timer, and the signal
# handler. Each run ends with its own exit code and without a single report.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
velkor=${VELKOR_TSAN_BUILD:-$VELKOR_SOURCE/build-tsan}/velkor
[ -x "$velkor" ] || fail "no ThreadSanitizer build at $velkor: build build-tsan first (scripts/build tsan; ctest does it in build.tsan)"
vk_require_desktop

# A distinct exit code for a report, which the program's own codes cannot be taken for.
export TSAN_OPTIONS="exitcode=66 halt_on_error=0 second_deadlock_stack=1"
vk_sanitizer_report='ThreadSanitizer'

mkdir -p "$work/long" "$work/short"
vk_make_tune "$work/long/tune1_g.mp3" 30
vk_make_tune "$work/short/tune1_g.mp3" 3
vk_start_xvfb

vk_sanitizer_case "No, 3 s of frames, Escape" "$work/long" no-escape 0
vk_sanitizer_case "No, frames, SIGTERM" "$work/long" no-term 0
vk_sanitizer_case "No, the music's end (3 s)" "$work/short" no-end 0
echo PASS
