#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page into DIR/site (default build-web): both cores compiled to WebAssembly with
# Debian's emscripten, the page, and a link to assets/tune1_g.mp3; and DIR/velkor.html, the same
# page in one file with the cores and the music inside. Quiet unless the build fails. The tree is
# web/CMakePresets.json's preset web, in DIR.
# With --test-modules first, the page tests' node modules are installed too (npm ci).
# Usage: web/build.sh [--test-modules] [DIR] [cmake options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test_modules=false
if [ "${1:-}" = --test-modules ]; then
  test_modules=true
  shift
fi
dir=${1:-build-web}
[ $# -gt 0 ] && shift
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
# Debian's emscripten runs its tools with the machine's node, which needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cd "$root/web"
if $test_modules && ! npm ci --no-audit --no-fund --prefer-offline --loglevel=error >"$log" 2>&1; then
  cat "$log" >&2
  echo "the page tests' node modules could not be installed" >&2
  exit 1
fi
if ! { cmake --preset web -B "$dir" "$@" && cmake --build "$dir" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "web build in $dir failed" >&2
  exit 1
fi
