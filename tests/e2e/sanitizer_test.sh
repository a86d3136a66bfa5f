#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program of the AddressSanitizer + UndefinedBehaviorSanitizer build (build-sanitize, or
# $VELKOR_SANITIZE_BUILD), leaks checked, on each way through it: the start-up failures, Cancel,
# Yes without an 800 x 600 mode, and No with frames on the screen, then Escape, SIGTERM or the
# music's end. Each run ends with its own exit code and no sanitizer report. Frames around the
# counter's wrap are rendered under the sanitizers by the unit tests of that build.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
velkor=${VELKOR_SANITIZE_BUILD:-$VELKOR_SOURCE/build-sanitize}/velkor
[ -x "$velkor" ] || fail "no sanitizer build at $velkor: build build-sanitize first (scripts/build sanitize; ctest does it in build.sanitize)"
vk_require_desktop openbox

# A distinct exit code for a sanitizer's report, which the program's own codes cannot be taken for.
export ASAN_OPTIONS=detect_leaks=1:exitcode=99
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$VELKOR_SOURCE/tests/e2e/lsan.supp:print_suppressions=0"
vk_sanitizer_report='AddressSanitizer|LeakSanitizer|runtime error|UndefinedBehaviorSanitizer'

demo="$work/demo" short="$work/short"
mkdir -p "$demo" "$short" "$work/bad" "$work/missing"
vk_make_tune "$demo/tune1_g.mp3" 30
vk_make_tune "$short/tune1_g.mp3" 3
printf 'not music\n' >"$work/bad/tune1_g.mp3"
vk_start_xvfb 24
vk_start_openbox

vk_sanitizer_case "missing music, OK" "$work/missing" ok 1
vk_sanitizer_case "text file, OK" "$work/bad" ok 1
vk_sanitizer_case "Cancel" "$demo" cancel 0
vk_sanitizer_case "full screen on Xvfb (no 800x600 mode)" "$demo" yes 1
vk_sanitizer_case "No, 3 s of frames (a frame of the demo on screen), Escape" "$demo" no-escape 0
vk_sanitizer_case "No, SIGTERM" "$demo" no-term 0
vk_sanitizer_case "No, the music's end (3 s)" "$short" no-end 0
echo PASS
