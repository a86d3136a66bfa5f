#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The capture tool as a user drives it: PNG frames, hashes, its options (values after a space or
# "=", unique starts), its refusals (exit 2, nothing written), output that fails on the way (a closed
# pipe, a full device or disk) and the countdown in the user's locale.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require identify convert localedef

# Three frames as 800 x 600 8-bit RGB PNGs, named by frame number.
"$capture" --from 1 --to 3 --png "$work/out" 2>"$work/stderr"
[ "$(ls -A "$work/out")" = "$(printf 'frame_0000001.png\nframe_0000002.png\nframe_0000003.png')" ] ||
  fail "unexpected files: $(ls -A "$work/out")"
for f in "$work"/out/*.png; do
  [ "$(identify -format '%w %h %z' "$f")" = "800 600 8" ] || fail "$f is not 800x600x8"
done
grep -q 'rendered 3 frames' "$work/stderr" || fail "no summary line: $(cat "$work/stderr")"

# The hash is 64-bit FNV-1a (its published values for "" and "a"), of the same pixels as the PNG.
: >"$work/empty"
printf a >"$work/a"
[ "$("$tool" hash "$work/empty") $("$tool" hash "$work/a")" = "cbf29ce484222325 af63dc4c8601ec8c" ] ||
  fail "the hash is not FNV-1a: $("$tool" hash "$work/empty") $("$tool" hash "$work/a")"
"$capture" --from 2 --to 2 --hash >"$work/hash" 2>/dev/null
convert "$work/out/frame_0000002.png" -depth 8 rgb:"$work/frame.rgb"
expected="2 $("$tool" hash "$work/frame.rgb")"
[ "$(cat "$work/hash")" = "$expected" ] || fail "hash $(cat "$work/hash") != $expected"

# A value after "=" is the same as after a space, and an option may be shortened while unique.
[ "$("$capture" --from=2 --to=2 --hash 2>/dev/null)" = "$expected" ] || fail "--from=2 --to=2 --hash hashes another frame"
[ "$("$capture" --fr 2 --t=2 --has 2>/dev/null)" = "$expected" ] || fail "--fr 2 --t=2 --has hashes another frame"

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
expect_refusal --from=1 --to=3 --hash=yes
expect_refusal --from 1 --to 3 --frobnicate
expect_refusal --f 1 --to 3 --hash
expect_refusal --from 1 --to 3 --png "$work/out/frame_0000001.png/sub"
expect_refusal --from 1 --to 3 --png /proc/velkor
[ ! -e "$work/none" ] || fail "a refused run created its directory"
[ -z "$(vk_partial_files "$work/out")" ] || fail "partial files left"
# Output that fails while frames are written. A reader that closes the pipe stops the capture at
# once and quietly, by SIGPIPE as standard tools end (the timeout proves it did not go on to the
# last of two billion frames); a full device is named with its reason, exit code 1.
status=$(set +o pipefail; timeout 60 "$capture" --to 2000000000 --hash 2>"$work/stderr" | head -n 2 >/dev/null
         echo "${PIPESTATUS[0]}")
[ "$status" -eq 141 ] || fail "a closed pipe: exit $status, not 141 (killed by SIGPIPE)"
[ ! -s "$work/stderr" ] || fail "a closed pipe printed: $(cat "$work/stderr")"
status=0
"$capture" --to 5 --hash >/dev/full 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "--hash to a full device: exit $status, not 1"
[ "$(cat "$work/stderr")" = "velkor-capture: cannot write the hashes to standard output: No space left on device" ] ||
  fail "--hash to a full device printed: $(cat "$work/stderr")"
# PNGs on a 300 KB file system of our own (a user and mount namespace: no root needed).
# shellcheck disable=SC2016 # a script for the namespace's shell, which expands it
full_disk_case='
  mount -t tmpfs -o size=300k tmpfs "$1" || exit 77
  status=0
  "$2" --to 40 --length-ms 150000 --png "$1/out" 2>"$3" || status=$?
  [ -z "$(find "$1" -name "$4")" ] || { echo "partial files left" >>"$3"; exit 1; }
  exit $status'
mkdir -p "$work/small"
status=0
unshare --user --map-root-user --mount sh -c "$full_disk_case" sh "$work/small" "$capture" "$work/stderr" \
  "$vk_partial_name" || status=$?
[ "$status" -ne 77 ] || vk_skip "no private mount namespace here (unshare) for the full-disk case"
[ "$status" -eq 1 ] || fail "PNGs on a full disk: exit $status, not 1: $(cat "$work/stderr")"
grep -qx 'velkor-capture: cannot write .*/out/frame_00000[0-9][0-9].png: No space left on device' "$work/stderr" ||
  fail "PNGs on a full disk printed: $(cat "$work/stderr")"

# The summary counts what was really written.
"$capture" --to 5 2>"$work/stderr"
grep -q 'rendered 5 frames (0 written).*(no output chosen)' "$work/stderr" || fail "summary without output: $(cat "$work/stderr")"
"$capture" --to 5 --hash >/dev/null 2>"$work/stderr"
grep -q 'rendered 5 frames (5 written)' "$work/stderr" || fail "summary with hashes: $(cat "$work/stderr")"

# The countdown's decimal separator is the user's (a comma in German), and nothing else changes.
mkdir "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null || [ -f "$work/locales/de_DE.UTF-8/LC_NUMERIC" ] ||
  vk_skip "localedef cannot make a German locale (scripts/setup test installs locales)"
LC_ALL=C "$capture" --from 90 --to 90 --length-ms 150000 --png "$work/point" 2>/dev/null
LOCPATH="$work/locales" LC_ALL=de_DE.UTF-8 "$capture" --from 90 --to 90 --length-ms 150000 --png "$work/comma" 2>/dev/null
part() { convert "$work/$1/frame_0000090.png" -crop "$2" +repage -depth 8 "rgb:$work/$1.$3.rgb"; }
part point 800x28+0+0 top && part comma 800x28+0+0 top && part point 800x572+0+28 rest && part comma 800x572+0+28 rest
if cmp -s "$work/point.top.rgb" "$work/comma.top.rgb"; then fail "the countdown in a German locale has no comma"; fi
cmp -s "$work/point.rest.rgb" "$work/comma.rest.rgb" || fail "a German locale changed more than the countdown"
echo "capture: all cases passed"
