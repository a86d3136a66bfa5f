#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole demo's CPU cost: the program started as ./run starts it (windowed, our tune, SDL's dummy
# audio driver) under Xvfb, answered No, left running for SECONDS (10) of demo, ended with Escape,
# and measured with /usr/bin/time. Prints cores used per second of demo (1.0 = one core busy).
# Usage: bench/demo_cpu.sh [BUILD_DIR [SECONDS]]   (BUILD_DIR: build-test, where ./test builds the
# program and velkor-e2e-tool; needs xvfb, xdotool, x11-utils: scripts/setup test)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
seconds=${2:-10}

vk_require_desktop /usr/bin/time
vk_start_xvfb 24
(cd "$root/assets" && exec env SDL_AUDIODRIVER=dummy /usr/bin/time -f '%U %S %e' -o "$work/time" "$velkor" 2>"$work/stderr") &
vk_pid=$!
vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
window=$(vk_find_window)
sleep "$seconds"
xdotool key --window "$window" Escape
vk_wait_exit 10
read -r user system elapsed <"$work/time"
awk -v u="$user" -v s="$system" -v e="$elapsed" 'BEGIN {
  printf "demo: %.1f s wall, %.2f s user + %.2f s system: %.3f cores per second of demo\n", e, u, s, (u + s) / e }'
