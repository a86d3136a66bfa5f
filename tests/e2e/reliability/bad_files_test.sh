#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reliability, group 1: bad music files, each in its own working directory. Files the program cannot
# play end with a box that names the reason (and the same on stderr), exit code 1 after OK and
# nothing left behind; damaged files that still hold music play it and end by themselves.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox mpg123
rel_start 1 "bad music files"
tune_length=3000
vk_start_xvfb 24
vk_start_openbox

# bad_file_case ID WHAT DIR MESSAGE: a start that must end with the message in a box titled
# "velkor" (and on stderr), exit code 1 after OK, nothing left behind.
bad_file_case() {
  local id=$1 what=$2 dir=$3 message=$4 listing pressed
  listing=$(ls -A "$dir")
  vk_start_velkor "$dir"
  local box
  box=$(vk_find_box velkor)
  grep -qF -- "$message" "$work/stderr" || fail "$what: stderr lacks \"$message\""
  xdotool key --window "$box" Return 2>/dev/null
  pressed=$(now)
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "$what: exit $vk_status, not 1"
  vk_no_leftovers "$dir" "$listing"
  rel_row "$id" "$what: box \"$(grep -m1 'velkor:' "$work/stderr" | cut -c9- | cut -c1-90)\"; OK ends it" \
    "$vk_status" "$(ms_between "$pressed" "$vk_exit_ns") ms after OK"
}

# plays_case ID WHAT DIR LENGTH: a file that plays; answered No, the demo ends by itself after
# LENGTH ms of music with exit code 0, nothing left behind.
plays_case() {
  local id=$1 what=$2 dir=$3 length=$4 listing answered took
  listing=$(ls -A "$dir")
  vk_start_velkor "$dir"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  answered=$vk_clicked_ns
  vk_wait_exit $((length / 1000 + 10))
  took=$(ms_between "$answered" "$vk_exit_ns")
  [ "$vk_status" -eq 0 ] || fail "$what: exit $vk_status, not 0"
  if grep -q 'velkor:' "$work/stderr"; then fail "$what: a message on stderr"; fi
  # The dummy audio driver's pace is within a percent of real time.
  ended_on_time "$took" "$length" device $((length / 100)) ||
    fail "$what: ended $took ms after the answer; its music lasts $length ms"
  vk_no_leftovers "$dir" "$listing"
  rel_row "$id" "$what: played $length ms of music and ended by itself" "$vk_status" "$took ms after No"
}

group_bad_files() {
  local music="$work/music.mp3"
  vk_make_tune "$music" 3
  local missing_text="I can't find my music :("
  local d

  d="$work/missing" && mkdir -p "$d"
  bad_file_case 1.1 "no tune1_g.mp3" "$d" "$missing_text"
  d="$work/directory" && mkdir -p "$d/tune1_g.mp3"
  bad_file_case 1.2 "a directory named tune1_g.mp3" "$d" "$missing_text"

  # Files the decoder refuses: the message names the file and gives the decoder's reason.
  local named='cannot play the music file "tune1_g.mp3"'
  local none="$named: no MPEG audio found in the file"
  d="$work/empty" && mkdir -p "$d" && : >"$d/tune1_g.mp3"
  bad_file_case 1.3 "empty file" "$d" "$none"
  d="$work/text" && mkdir -p "$d" && printf 'This is a text file, not music.\n%.0s' {1..200} >"$d/tune1_g.mp3"
  bad_file_case 1.4 "text file" "$d" "$none"
  d="$work/zeros" && mkdir -p "$d" && head -c 100000 /dev/zero >"$d/tune1_g.mp3"
  bad_file_case 1.5 "100 kB of zeros" "$d" "$none"
  # Seeded, so that every run sees the same bytes.
  d="$work/random" && mkdir -p "$d" && "$tool" random-bytes 20070101 100000 >"$d/tune1_g.mp3"
  bad_file_case 1.6 "100 kB of random bytes" "$d" "$none"
  d="$work/wav" && mkdir -p "$d"
  vk_make_tune --wav "$d/tune1_g.mp3" 1
  bad_file_case 1.7 "a WAV file named .mp3" "$d" "$none"
  d="$work/head300" && mkdir -p "$d" && head -c 300 "$music" >"$d/tune1_g.mp3"
  bad_file_case 1.8 "the first 300 bytes of an MP3" "$d" "$none"

  # A file that cannot be read: root reads everything, so as root the program runs as "nobody".
  d="$work/unreadable" && mkdir -p "$d" && cp "$music" "$d/tune1_g.mp3" && chmod 000 "$d/tune1_g.mp3"
  local runas="" program=$velkor
  if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$work" && chmod 755 "$d"
    runas="setpriv --reuid=65534 --regid=65534 --clear-groups"
    if ! $runas test -x "$program"; then
      # A tree in a private folder (a clone in mktemp -d): the program runs from a copy nobody reaches.
      program=$(mktemp -d /tmp/velkor-program.XXXXXX)/velkor
      vk_scratch+=("${program%/velkor}")
      chmod 755 "${program%/velkor}" && cp "$velkor" "$program"
    fi
    if ! $runas test -x "$program" || ! $runas test -d "$d" || $runas test -r "$d/tune1_g.mp3"; then runas=skip; fi
  fi
  if [ "$runas" = skip ]; then
    rel_row 1.9 "SKIPPED: unreadable file (root, and user nobody cannot reach $program)" - -
  else
    velkor=$program VK_WRAP=$runas bad_file_case 1.9 "unreadable file${runas:+ (run as user nobody)}" "$d" "$named: File access error"
  fi

  # Files that play: a truncated MP3 plays what it has; a 1 MB ID3 tag (a picture whose bytes look
  # like MPEG frame headers) in front changes nothing.
  d="$work/truncated" && mkdir -p "$d"
  head -c $(($(stat -c %s "$music") * 45 / 100)) "$music" >"$d/tune1_g.mp3"
  plays_case 1.10 "MP3 cut at 45 %" "$d" "$(rel_length_ms "$d/tune1_g.mp3")"
  d="$work/id3" && mkdir -p "$d"
  "$tool" id3-tag >"$d/tune1_g.mp3"
  cat "$music" >>"$d/tune1_g.mp3"
  [ "$(rel_length_ms "$d/tune1_g.mp3")" -eq "$tune_length" ] || fail "the tagged fixture does not decode to $tune_length ms"
  plays_case 1.11 "MP3 behind a 1 MB ID3 tag" "$d" "$tune_length"
  # 100 kB of random bytes in the middle: media players skip them and play both halves, and so
  # does the program, to the end of what its decoder delivers (false frames in the garbage make
  # that longer than the frame headers said).
  d="$work/garbage" && mkdir -p "$d"
  local half
  half=$(($(stat -c %s "$music") / 2))
  { head -c "$half" "$music" && "$tool" random-bytes 20070305 100000 && tail -c +$((half + 1)) "$music"; } >"$d/tune1_g.mp3"
  plays_case 1.12 "MP3 with 100 kB of garbage in its middle" "$d" $(($("$tool" decode "$d/tune1_g.mp3" | wc -c) * 1000 / (4 * 44100)))
}

group_bad_files
rel_finish
