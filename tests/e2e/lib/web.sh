# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, fail and the rest are ../lib.sh's
# The web page served to the browser tests (web/serve.py, as a visitor's server would). Sourced by
# ../lib.sh.
#
#   vk_serve DIR [NAME]        the page's server on DIR, on a free port: $vk_port (NAME: a second
#                              server beside the first, its log $work/NAME.log)

vk_serve() {
  local log="$work/${2:-server}.log"
  python3 -u "$VELKOR_SOURCE/web/serve.py" "$1" --port 0 >"$log" 2>&1 &
  vk_pids+=($!)
  vk_wait_for 5 grep -q '^serving' "$log" || fail "the web server did not start: $(cat "$log")"
  # shellcheck disable=SC2034 # read by the calling scripts
  vk_port=$(sed -n 's|^serving http://127.0.0.1:\([0-9]*\)/$|\1|p' "$log")
}
