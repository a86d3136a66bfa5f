#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page in the three engine families, Chromium, Firefox and WebKit (build.web builds the site,
# web_test.sh tests the page in Chromium in depth): served and as the one file, load after load, each
# reaches the question, plays frames equal to the native ones at 60 a second with its music on,
# and ends on Escape; WebKit without WebAssembly SIMD plays the same frames from the core built
# without it; the viewer's link, pause and steps show exact frames in Firefox and WebKit. No sound
# server runs: Chromium and WebKit play their music through their own null output, Firefox silent.
# VELKOR_ENGINE_LOADS sets how many times each engine opens each page (2).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require node npm Xvfb xdpyinfo chromium firefox-esr WebKitWebDriver
web="$VELKOR_BUILD/web"
[ -f "$web/velkor.html" ] || fail "build the web page first (build.web builds it in $web)"

vk_start_xvfb 24
vk_serve "$web/site"
node "$VELKOR_SOURCE/web/test/engines_test.mjs" "http://127.0.0.1:$vk_port/" "$web/velkor.html" "$capture" "$tool" \
  "$web/site" "${VELKOR_ENGINE_LOADS:-2}"
