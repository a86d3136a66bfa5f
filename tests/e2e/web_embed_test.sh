#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The embed in Chromium, Firefox and WebKit: the example parent page from one loopback origin
# drives the player, served from another, through the postMessage API (web/test/embed_test.mjs
# says what is checked).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require node npm sox lame Xvfb xdpyinfo chromium firefox-esr WebKitWebDriver
web="$VELKOR_BUILD/web"
[ -f "$web/velkor.html" ] || fail "build the web page first (build.web builds it in $web)"

# The site with the whole tune, and with a tune of 1.5 s for the loop.
for folder in full short; do
  mkdir "$work/$folder"
  for file in "$web"/site/*; do
    [ "$folder" = short ] && [ "$(basename "$file")" = tune1_g.mp3 ] && continue
    ln -s "$(readlink -f "$file")" "$work/$folder/"
  done
done
vk_make_tune "$work/short/tune1_g.mp3" 1.5

vk_start_xvfb 24
# Two origins: the parent's port and the player's.
vk_serve "$work" parent
parent=$vk_port
vk_serve "$work" player
node "$VELKOR_SOURCE/web/test/embed_test.mjs" "http://127.0.0.1:$parent" "http://127.0.0.1:$vk_port" "$capture" "$tool" "$web/site"
