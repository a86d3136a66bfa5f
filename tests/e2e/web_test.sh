#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web build end to end: both its cores (with and without WebAssembly SIMD) render every frame
# of the 3000-frame cycle exactly as the native build does (hashed headlessly in node) and convert
# each to canvas data as the reference does; the page's server answers byte ranges; the page,
# served and driven in headless chromium in a window, a large window, on a phone-sized touch screen,
# in full screen and without a Fullscreen API, shows the native frames on the 60 Hz schedule and
# ends as the program does, and says plainly when it cannot run; the one-file page plays from the
# disk with no network, and its own core draws the whole cycle exactly in the browser.
# Without chromium only the node part runs, and the script reports itself skipped.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require emcc node npm sox lame curl
web="$VELKOR_BUILD/web"

(cd "$VELKOR_SOURCE/web" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null)
started=$SECONDS
"$VELKOR_SOURCE/web/build.sh" "$web"
echo "web build: $((SECONDS - started)) s"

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

# The page's server answers as real servers do: single byte ranges (206, and 416 past the end, which
# WebKit's media reader asks for), whole files otherwise, and the types the page's files need.
mkdir "$work/served"
head -c 1000 /dev/urandom >"$work/served/bytes.mp3"
printf '\0asm' >"$work/served/core.wasm"
echo 'export {};' >"$work/served/module.mjs"
vk_serve "$work/served"
while read -r file range status expected_type expected_range bytes; do
  [ "$range" = - ] && range=""
  headers=$(curl -s -D - -o "$work/body" ${range:+-r "$range"} "http://127.0.0.1:$vk_port/$file" | tr -d '\r') ||
    fail "$file: the server does not answer"
  type=$(echo "$headers" | awk 'tolower($1) == "content-type:" { print $2 }')
  got_range=$(echo "$headers" | awk 'tolower($1) == "content-range:" { print $3 }')
  [[ "$headers" == "HTTP/1.0 $status "* && "${type:--}" == "$expected_type" && "${got_range:--}" == "$expected_range" &&
     "$(stat -c %s "$work/body")" -eq "$bytes" ]] ||
    fail "$file ${range:-(whole)}: expected $status $expected_type $expected_range $bytes bytes, got: $headers"
  if [ "$status" = 206 ]; then
    cmp -s "$work/body" <(tail -c +$((${expected_range%%-*} + 1)) "$work/served/bytes.mp3" | head -c "$bytes") ||
      fail "$file $range: the bytes are not the file's"
  fi
done <<'TABLE'
bytes.mp3 - 200 audio/mpeg - 1000
bytes.mp3 0-99 206 audio/mpeg 0-99/1000 100
bytes.mp3 900- 206 audio/mpeg 900-999/1000 100
bytes.mp3 -10 206 audio/mpeg 990-999/1000 10
bytes.mp3 1000- 416 - */1000 0
bytes.mp3 5-2 200 audio/mpeg - 1000
core.wasm - 200 application/wasm - 4
module.mjs - 200 text/javascript - 11
TABLE
echo "ok   the page's server answers byte ranges with 206 (416 past the end) and serves wasm, mjs and mp3 typed"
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
