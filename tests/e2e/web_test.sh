#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web build end to end: both its cores (with and without WebAssembly SIMD) render every frame
# of the 3000-frame cycle exactly as the native build does (hashed headlessly in node) and convert
# each to canvas data as the reference does (the page's server has a test of its own, web.serve); the page,
# served and driven in headless chromium in a window, a large window, on a phone-sized touch screen,
# in full screen and without a Fullscreen API, shows the native frames on the 60 Hz schedule and
# ends as the program does, and says plainly when it cannot run; the one-file page plays from the
# disk with no network, and its own core draws the whole cycle exactly in the browser.
# Without chromium only the node part runs, and the script reports itself skipped.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require emcc node npm sox lame curl
web="$VELKOR_BUILD/web"


# Every frame of the cycle from both cores, in parallel: each must equal the stored native frames.
cores=(velkor_core velkor_core_nosimd)
hashing=()
for core in "${cores[@]}"; do
  node "$VELKOR_SOURCE/web/test/frame_hashes.mjs" "$web/site" 1 3000 150000 "$core" >"$work/$core" 2>"$work/$core.log" &
  hashing+=($!)
  vk_pids+=($!)
done
for i in "${!cores[@]}"; do
  wait "${hashing[i]}" || fail "the web build's frames (${cores[i]}): $(cat "$work/${cores[i]}.log")"
  grep '^ok' "$work/${cores[i]}.log"
  vk_expect_cycle_hashes "the web build's ${cores[i]}" "$work/${cores[i]}"
done

vk_stop_started

[ -x /usr/bin/chromium ] || vk_skip "chromium is not installed: the page was not driven"
vk_require convert  # decodes the page's screenshots

# Five copies of the page: with the whole tune, with twenty seconds of music, with a short one,
# without music, and with a music file that is no MP3.
mkdir "$work/full"
ln -s "$(readlink -f "$web/site")"/* "$work/full/"
for folder in play short silent garbled; do
  mkdir "$work/$folder"
  for file in "$web"/site/*; do
    [ "$(basename "$file")" = tune1_g.mp3 ] || ln -s "$(readlink -f "$file")" "$work/$folder/"
  done
done
vk_make_tune "$work/play/tune1_g.mp3" 20
vk_make_tune "$work/short/tune1_g.mp3" 1.5
echo "not an mp3" >"$work/garbled/tune1_g.mp3"
# The one-file page with nothing beside it.
mkdir "$work/alone"
cp "$web/velkor.html" "$work/alone/"

vk_serve "$work"

node "$VELKOR_SOURCE/web/test/page_test.mjs" "http://127.0.0.1:$vk_port" "$capture" "$tool" "$work/alone/velkor.html" \
  "$vk_stored_hashes" "$web/site"
