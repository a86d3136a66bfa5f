# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $tool, $capture, fail and the rest are ../lib.sh's
# The demo's frames as the tests know them: which frame a screenshot shows (found among the hashes
# of the frames the capture tool draws), and the stored hashes of the whole cycle
# ($vk_stored_hashes). Sourced by ../lib.sh.
#
#   vk_frame_of SHOT FROM TO LENGTH [SPREAD] [D0]   "FRAME OFFSET": which frame a screenshot shows
#   vk_expect_cycle_hashes WHAT FILE [FROM TO]      FILE's "N hash" lines are the stored ones
#   vk_frames_due SINCE_NS [AT_NS]                  the last frame a screenshot at AT_NS (now) may show

# vk_frame_of SHOT FROM TO LENGTH [SPREAD] [D0]: the frame FROM..TO that a screenshot shows, with the
# countdown offset that makes it match, as "FRAME OFFSET". The countdown follows the real player, so
# music lengths LENGTH+D are tried, D from D0 outwards in steps of 100 ms (one tenth each), up to
# SPREAD ms (500 unless given) either side.
vk_frame_of() {
  local shot=$1 from=$2 to=$3 length=$4 spread=${5:-500} d0=${6:-0}
  local hash step d frame
  hash=$("$tool" hash "$shot")
  [ "$from" -ge 1 ] || from=1
  for ((step = 0; step <= spread / 50; step++)); do
    # D0, +100, -100, +200, -200, ...
    # shellcheck disable=SC2017 # (step + 1) / 2 is the pair's number: the division must come first
    d=$((d0 + (step % 2 ? 1 : -1) * (step + 1) / 2 * 100))
    frame=$(timeout 60 "$capture" --from "$from" --to "$to" --length-ms $((length + d)) --hash 2>/dev/null |
      awk -v h="$hash" '$2 == h && !found { print $1; found = 1 }')
    if [ -n "$frame" ]; then
      echo "$frame $d"
      return 0
    fi
  done
  return 1
}

# Frames at the demo's rate from SINCE_NS (when the program was started) to AT_NS, with two seconds'
# room for a busy machine.
vk_frames_due() {
  local since=$1 at=${2:-$(vk_now_ns)}
  echo $(((at - since) * vk_frame_rate / 1000000000 + 120))
}

# The 3000-frame cycle with a 150 s countdown.
vk_stored_hashes="$VELKOR_SOURCE/tests/data/cycle_hashes_150000ms.txt"
# vk_expect_cycle_hashes WHAT FILE [FROM TO]: frames FROM..TO of the stored hashes, all unless given.
vk_expect_cycle_hashes() {
  local what=$1 file=$2 from=${3:-1} to=${4:-3000} frames differences
  frames="all $((to - from + 1)) frames"
  [ "$from-$to" = 1-3000 ] || frames="frames $from..$to"
  if ! cmp -s <(sed -n "$from,${to}p" "$vk_stored_hashes") "$file"; then
    differences=$(diff <(sed -n "$from,${to}p" "$vk_stored_hashes") "$file" || true)
    grep '^>' <<<"$differences" | head -n 10 >&2 || true
    # Stored lines without their equal: frames drawn otherwise, or not at all.
    fail "$what: $(grep -c '^<' <<<"$differences") of $((to - from + 1)) frames differ from the stored hashes"
  fi
  echo "ok   $what: $frames equal the stored hashes"
}
