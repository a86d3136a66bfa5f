# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the reliability groups (each its own ctest entry, e2e.reliability.GROUP): the real
# program against real X servers, a real sound server, bad music files and faults. A group starts
# every server it needs itself, so groups run side by side. Each case adds a row to the group's
# table, printed on every way out: what happened, the exit code and the time from the trigger
# (answer, key, signal, kill) to the program's end; a failed check ends the group as a FAIL row. A
# case that this machine cannot run is a SKIPPED row, and the group then reports itself skipped.
#
#   rel_start NUMBER NAME      the group's number (its cases are NUMBER.1, NUMBER.2, ...) and name;
#                              the table is printed on the way out
#   rel_row CASE WHAT EXIT TIME   one row of the table
#   rel_finish                 the end of a group whose cases all ran: skipped if a row says so
#   rel_report STATUS          prints the table and the verdict (a failure is a row of its own)
#   rel_exit STATUS            the group's way out: the table, then ../lib.sh's cleanup
#   ms_between NS1 NS2 / now   milliseconds between two moments / the wall clock in ns
#   rel_length_ms FILE         the length in ms that the player computes for FILE
#   rel_shot WINDOW FILE       a screenshot; prints the moment it was taken
#   ended_on_time TOOK LENGTH SOUND [EARLY]   the demo ended when its music did
# What a case started is ended with ../lib.sh's vk_stop_since, which keeps the group's servers.
# shellcheck source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
# A failed check inside a function ends the group as well.
set -E

rel_number="" rel_name=""
rel_started=$SECONDS
rows="$work/rows"
: >"$rows"

rel_row() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$rows"; }
ms_between() { echo $((($2 - $1) / 1000000)); }
now() { vk_now_ns; }

# The table, sorted by case, and the verdict; a failure is its own row.
rel_report() {
  local status=$1
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    rel_row "$rel_number" "FAIL: $(head -n 1 "$work/failure" 2>/dev/null || echo "exit $status")" - -
  fi
  echo
  echo "== reliability $rel_number, $rel_name: $((SECONDS - rel_started)) s"
  sort -t. -k1,1n -k2,2n "$rows" | awk -F'\t' '
    { id[NR] = $1; what[NR] = $2; code[NR] = $3; took[NR] = $4
      if (length($3) > w3) w3 = length($3); if (length($4) > w4) w4 = length($4) }
    END {
      if (w3 < 4) w3 = 4; if (w4 < 12) w4 = 12
      printf "%-5s | %-" w3 "s | %-" w4 "s | %s\n", "case", "exit", "time to exit", "what happened"
      for (i = 1; i <= NR; i++) printf "%-5s | %-" w3 "s | %-" w4 "s | %s\n", id[i], code[i], took[i], what[i]
    }'
  if [ "$status" -eq 0 ]; then echo PASS; fi
}

rel_exit() {
  rel_report "$1" || true
  vk_cleanup "$1"
}

rel_start() {
  rel_number=$1 rel_name=$2
  trap 'rel_exit $?' EXIT
}

rel_finish() {
  if grep -q $'\tSKIPPED' "$rows"; then vk_skip "$(grep -c $'\tSKIPPED' "$rows") case(s) could not run on this machine"; fi
}

# All samples, floored.
rel_length_ms() {
  local bytes
  bytes=$(mpg123 -q -s "$1" | wc -c)
  echo $((bytes * 1000 / (4 * 44100)))
}

# The moment printed is the middle of the grab (ns).
rel_shot() {
  local before after
  before=$(now)
  timeout 10 xwd -silent -id "$1" >"$2.xwd"
  after=$(now)
  convert "xwd:$2.xwd" -depth 8 "rgb:$2"
  echo $(((before + after) / 2))
}

# ended_on_time TOOK LENGTH SOUND [EARLY]: the demo ended TOOK ms after the click that started
# LENGTH ms of music: not before the music's end (50 ms and EARLY more allowed for a clock that runs
# fast), and late by no more than the answer reaching the program, the timer's 100 ms and the
# shutdown on a busy machine (500 ms in all), plus, when SOUND is "device", the device's 93 ms buffer
# heard out and SDL's wait of two buffers when it closes (500 ms more, for the same busy machine).
ended_on_time() {
  local took=$1 length=$2 sound=$3 early=${4:-0} late=500
  [ "$sound" = device ] && late=1000
  [ "$took" -ge $((length - 50 - early)) ] && [ "$took" -le $((length + late)) ]
}
