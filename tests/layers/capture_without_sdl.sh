#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The capture tool builds on a machine without SDL2's development files: configured where
# pkg-config finds libmpg123 and nothing else, the program is left out and velkor-capture builds,
# linked to no SDL library.
# The tree is the preset nosdl's (build-nosdl), whose pkg-config looks only in build-nosdl/pkg-config.
# Usage: tests/layers/capture_without_sdl.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=build-nosdl
mkdir -p "$root/$dir/pkg-config"
ln -sf "$(pkg-config --variable pcfiledir libmpg123)/libmpg123.pc" "$root/$dir/pkg-config/"
"$root/scripts/build" nosdl
fail() { echo "FAIL: $*" >&2; exit 1; }
grep -q '^SDL2_FOUND:INTERNAL=$\|^SDL2_FOUND:INTERNAL=0$' "$root/$dir/CMakeCache.txt" || fail "SDL2 was found: the check proves nothing"
[ -x "$root/$dir/velkor-capture" ] || fail "velkor-capture was not built"
if ldd "$root/$dir/velkor-capture" | grep -qi sdl; then fail "velkor-capture links SDL"; fi
"$root/$dir/velkor-capture" --from 1 --to 1 --hash >/dev/null 2>&1 || fail "velkor-capture does not run"
echo "ok   velkor-capture builds and runs without SDL2's development files"
