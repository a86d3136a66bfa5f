#!/usr/bin/env bash
# The capture tool as a user drives it: PNG frames, hashes, and its refusals (exit 2, nothing written).
set -euo pipefail
capture="$VELKOR_BUILD/velkor-capture"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited $?" >&2' ERR

# Three frames as 800 x 600 8-bit RGB PNGs, named by frame number.
"$capture" --from 1 --to 3 --png "$work/out" 2>"$work/stderr"
[ "$(ls "$work/out")" = "$(printf 'frame_0000001.png\nframe_0000002.png\nframe_0000003.png')" ] ||
  fail "unexpected files: $(ls "$work/out")"
for f in "$work"/out/*.png; do
  [ "$(identify -format '%w %h %z' "$f")" = "800 600 8" ] || fail "$f is not 800x600x8"
done
grep -q 'rendered 3 frames' "$work/stderr" || fail "no summary line: $(cat "$work/stderr")"

# The PNG holds the same pixels that the hash is computed from.
"$capture" --from 2 --to 2 --hash >"$work/hash" 2>/dev/null
convert "$work/out/frame_0000002.png" -depth 8 rgb:"$work/frame.rgb"
expected=$(python3 -c '
import sys
h = 14695981039346656037
for b in open(sys.argv[1], "rb").read():
    h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
print("2 %016x" % h)' "$work/frame.rgb")
[ "$(cat "$work/hash")" = "$expected" ] || fail "hash $(cat "$work/hash") != $expected"

# Frames later in a run depend on the frames simulated before them, never on where output starts.
a=$("$capture" --from 1 --to 5 --hash 2>/dev/null | tail -n 2)
b=$("$capture" --from 4 --to 5 --hash 2>/dev/null)
[ "$a" = "$b" ] || fail "frames 4..5 differ when rendered from 4: $a / $b"

# Refusals: one line on stderr, exit code 2, nothing written.
expect_refusal() {
  local status=0
  "$capture" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq 2 ] || fail "$* exited $status, not 2"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$* printed: $(cat "$work/stderr")"
  [ ! -s "$work/stdout" ] || fail "$* printed on stdout"
}
expect_refusal --from 5 --to 4 --png "$work/none"
expect_refusal --from 1 --to
expect_refusal --from 1 --to 3 --png "$work/out/frame_0000001.png/sub"
expect_refusal --from 1 --to 3 --png /proc/velkor
[ ! -e "$work/none" ] || fail "a refused run created its directory"
[ -z "$(find "$work/out" -name '*.part')" ] || fail "partial files left"
echo "capture: all cases passed"
