#!/usr/bin/env bash
# Every frame of the 3000-frame cycle (with a 150 s countdown) hashes as recorded: optimisations of
# the drawing code must not change a single pixel. When a change is meant to alter pictures,
# regenerate the list with the command below and say why in the commit.
#   velkor-capture --from 1 --to 3000 --length-ms 150000 --hash > tests/data/cycle_hashes_150000ms.txt
set -euo pipefail
expected="$VELKOR_SOURCE/tests/data/cycle_hashes_150000ms.txt"
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
LC_ALL=C "$VELKOR_BUILD/velkor-capture" --from 1 --to 3000 --length-ms 150000 --hash >"$actual" 2>/dev/null
if ! cmp -s "$expected" "$actual"; then
  echo "FAIL: frames differ from the recorded cycle:" >&2
  diff "$expected" "$actual" | grep '^>' | head -20 >&2
  echo "($(diff "$expected" "$actual" | grep -c '^>') frames differ)" >&2
  exit 1
fi
echo "cycle hashes: all 3000 frames as recorded"
