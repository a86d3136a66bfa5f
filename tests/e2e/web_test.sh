#!/usr/bin/env bash
# The web build end to end: its module renders every frame of the 3000-frame cycle exactly as the
# native build does (hashed headlessly in node) and converts each to canvas data as the reference
# does; the page, served over HTTP and driven in headless chromium in a window, a large window, on
# a phone-sized touch screen and in full screen, shows the native frames on the 60 Hz schedule and
# ends as the program does; the one-file page plays from the disk with no network, and its own
# core draws the whole cycle exactly in the browser.
# Without chromium only the node part runs, and the script reports itself skipped.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require emcmake node npm sox lame
web="$VELKOR_BUILD/web"

(cd "$VELKOR_SOURCE/web" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null)
started=$SECONDS
"$VELKOR_SOURCE/web/build.sh" "$web"
echo "web build: $((SECONDS - started)) s"

# Every frame of the cycle, native and web, in parallel.
"$capture" --from 1 --to 3000 --hash >"$work/native" 2>/dev/null &
native=$!
node "$VELKOR_SOURCE/web/test/frame_hashes.mjs" "$web/site" 1 3000 >"$work/web" 2>"$work/node.log" ||
  fail "the web build's frames: $(cat "$work/node.log")"
grep '^ok' "$work/node.log"
wait "$native" || fail "the capture of frames 1 to 3000 failed"
[ "$(wc -l <"$work/native")" -eq 3000 ] || fail "the capture printed $(wc -l <"$work/native") lines"
if ! cmp -s "$work/native" "$work/web"; then
  diff "$work/native" "$work/web" | grep '^<' | head -n 10 >&2
  fail "$(diff "$work/native" "$work/web" | grep -c '^<') of 3000 frames differ between the native and the web build"
fi
echo "ok   all 3000 frames of the web build equal the native ones"

[ -x /usr/bin/chromium ] || vk_skip "chromium is not installed: the page was not driven"
vk_require convert  # decodes the page's screenshots

# Three copies of the page: with twenty seconds of music, with a short one, and without music.
sox -n -r 44100 -c 2 -b 16 "$work/long.wav" synth 20 sine 440 gain -12
sox -n -r 44100 -c 2 -b 16 "$work/short.wav" synth 1.5 sine 660 gain -12
for folder in play short silent; do
  mkdir "$work/$folder"
  for file in "$web"/site/*; do
    [ "$(basename "$file")" = tune1_g.mp3 ] || ln -s "$(readlink -f "$file")" "$work/$folder/"
  done
done
lame --quiet -b 128 "$work/long.wav" "$work/play/tune1_g.mp3"
lame --quiet -b 128 "$work/short.wav" "$work/short/tune1_g.mp3"
# The one-file page with nothing beside it.
mkdir "$work/alone"
cp "$web/velkor.html" "$work/alone/"

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work" >"$work/server.log" 2>&1 &
vk_pids+=($!)
vk_wait_for 5 grep -q 'port [0-9]' "$work/server.log" || fail "the HTTP server did not start: $(cat "$work/server.log")"
port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log")

node "$VELKOR_SOURCE/web/test/page_test.mjs" "http://127.0.0.1:$port" "$capture" "$tool" "$work/alone/velkor.html" "$work/native" \
  "$web/site"
