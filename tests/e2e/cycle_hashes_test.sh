#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every frame of the 3000-frame cycle (with a 150 s countdown) hashes as recorded: optimisations of
# the drawing code must not change a single pixel. When a change is meant to alter pictures,
# regenerate the list with the command below and say why in the commit.
#   velkor-capture --from 1 --to 3000 --length-ms 150000 --hash > tests/data/cycle_hashes_150000ms.txt
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
LC_ALL=C "$capture" --from 1 --to 3000 --length-ms 150000 --hash >"$work/frames" 2>/dev/null
vk_expect_cycle_hashes "the capture tool" "$work/frames"
