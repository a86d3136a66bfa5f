#!/usr/bin/env bash
# Reliability of the real program against real X servers, a real sound server, bad music files and
# faults. Groups of cases, each in a subshell of its own (a failed check ends only its group, which
# stops whatever it started); the whole tune plays in the background on a server of its own while
# the other groups run. At the end a table lists every case: what happened, the exit code and the
# time from the trigger (answer, key, signal, kill) to the program's end. A case that this machine
# cannot run is a SKIPPED row, and the suite then reports itself skipped, unless a case failed.
#
#   1  bad music files, each in its own working directory
#   2  sound: PulseAudio with a null sink, recorded and compared sample by sample; no sound device
#   3  faults: X server killed, window destroyed, minimised, focus taken, process stalled
#   4  the whole demo with the real tune, ending at 0:00.0
# VK_GROUPS="2 3" runs only those groups (when chasing one failure). Full screen with real mode
# switches is tested by shell_fullscreen_test, the sanitizer build by sanitizer_test.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox xlogo mpg123

suite_started=$SECONDS
rows="$work/rows"
: >"$rows"
root_work=$work
tune_length=3000

# rel_row CASE WHAT EXIT TIME: one line of the table.
rel_row() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$rows"; }
ms_between() { echo $((($2 - $1) / 1000000)); }
now() { vk_now_ns; }

# A group runs in a subshell with a work directory of its own and stops what it started on every
# way out; a failed check ends the group and becomes a FAIL row.
rel_group_body() {
  set -eE
  trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited $?" >&2' ERR
  work=$1
  vk_pids=()
  vk_pid=""
  trap vk_stop_started EXIT
  trap 'exit 130' INT TERM
  "$2"
}

rel_group_result() {
  local name=$1 fn=$2 status=$3
  if [ "$status" -ne 0 ]; then
    rel_row "$name" "FAIL: $(grep -m1 '^FAIL' "$root_work/$fn/log" | cut -c7- || echo "exit $status")" - -
    echo "--- group $name ($fn) failed:" >&2
    cat "$root_work/$fn/log" >&2
  fi
}

rel_selected() { [ -z "${VK_GROUPS:-}" ] || [[ " $VK_GROUPS " == *" $1 "* ]]; }

rel_group() {
  local name=$1 fn=$2 status
  rel_selected "$name" || return 0
  mkdir -p "$root_work/$fn"
  set +e
  (rel_group_body "$root_work/$fn" "$fn") 2>"$root_work/$fn/log"
  status=$?
  set -e
  rel_group_result "$name" "$fn" $status
}

# The same in the background; rel_group_wait collects it.
rel_group_background() {
  local fn=$1
  mkdir -p "$root_work/$fn"
  (rel_group_body "$root_work/$fn" "$fn") 2>"$root_work/$fn/log" &
  vk_pids+=($!)
  background=$!
}

rel_group_wait() {
  local name=$1 fn=$2 status=0
  rel_selected "$name" || return 0
  wait "$background" || status=$?
  rel_group_result "$name" "$fn" $status
}

# The length in ms that the player computes for FILE (all samples, floored).
rel_length_ms() {
  local bytes
  bytes=$(mpg123 -q -s "$1" | wc -c)
  echo $((bytes * 1000 / (4 * 44100)))
}

# rel_shot WINDOW FILE: a screenshot; prints the moment it was taken (the middle of the grab, ns).
rel_shot() {
  local before after
  before=$(now)
  timeout 10 xwd -silent -id "$1" >"$2.xwd"
  after=$(now)
  convert "xwd:$2.xwd" -depth 8 "rgb:$2"
  echo $(((before + after) / 2))
}

# --- 1: bad music files ---------------------------------------------------------------------------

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
  sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 1 sine 440 && mv "$work/tone.wav" "$d/tune1_g.mp3"
  bad_file_case 1.7 "a WAV file named .mp3" "$d" "$none"
  d="$work/head300" && mkdir -p "$d" && head -c 300 "$music" >"$d/tune1_g.mp3"
  bad_file_case 1.8 "the first 300 bytes of an MP3" "$d" "$none"

  # A file that cannot be read: root reads everything, so as root the program runs as "nobody".
  d="$work/unreadable" && mkdir -p "$d" && cp "$music" "$d/tune1_g.mp3" && chmod 000 "$d/tune1_g.mp3"
  local runas=""
  if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$root_work" "$work" && chmod 755 "$d"
    runas="setpriv --reuid=65534 --regid=65534 --clear-groups"
    if ! $runas test -x "$velkor" || ! $runas test -d "$d" || $runas test -r "$d/tune1_g.mp3"; then runas=skip; fi
  fi
  if [ "$runas" = skip ]; then
    rel_row 1.9 "SKIPPED: unreadable file (root, and user nobody cannot reach $velkor)" - -
  else
    VK_WRAP=$runas bad_file_case 1.9 "unreadable file${runas:+ (run as user nobody)}" "$d" "$named: File access error"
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

# --- 2: sound ------------------------------------------------------------------------------------

# pulseaudio_case DEMO LENGTH: the music through a PulseAudio null sink, recorded from its monitor.
pulseaudio_case() {
  local demo=$1 length=$2
  mpg123 -q -s "$demo/tune1_g.mp3" >"$work/reference.raw"
  vk_start_pulseaudio velkor_test
  parec -d velkor_test.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=20 >"$work/recording.raw" &
  vk_pids+=($!)
  local recorder=$!
  sleep 0.3

  local answered took box
  VK_AUDIO=system vk_start_velkor "$demo"
  box=$(vk_find_box "Velkor by Nubo")
  # The null sink asks a new stream for its first data only about 1.6 s after it connects (SDL's
  # audio thread was seen waiting that long for the first request; the dummy driver and a sound
  # card ask at once), so a quicker answer would start the music late. A person takes longer.
  sleep 2.5
  vk_box_click "$box" 1
  answered=$vk_clicked_ns
  vk_wait_exit 15
  took=$(ms_between "$answered" "$vk_exit_ns")
  [ "$vk_status" -eq 0 ] || fail "PulseAudio: exit $vk_status, not 0"
  if grep -q 'no audio output' "$work/stderr"; then fail "SDL did not play through PulseAudio"; fi
  sleep 0.5
  kill -TERM "$recorder"
  timeout 5 tail -s 0.1 --pid="$recorder" -f /dev/null || true
  # Sample for sample from where the monitor first heard it, at most 50 ms in, to the end; silence
  # before and after.
  local result compared missed
  result=$("$tool" compare-audio "$work/reference.raw" "$work/recording.raw" 50 2>&1) || fail "PulseAudio: $result"
  read -r compared missed <<<"$result"
  ended_on_time "$took" "$length" device || fail "PulseAudio: ended $took ms after the answer, music $length ms"
  rel_row 2.1 "PulseAudio null sink: recorded = decoded file, sample-exact ($compared ms compared, first $missed ms not seen by the monitor), silence before and after" \
    "$vk_status" "$took ms after No ($length ms of music)"
  vk_stop_started
  unset PULSE_SERVER
}

# no_device_case DEMO LENGTH: ALSA without a card: the music "plays" in silence, said once.
no_device_case() {
  local demo=$1 length=$2 answered took notes
  export XDG_RUNTIME_DIR="$work/empty-runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  VK_AUDIO=alsa vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  answered=$vk_clicked_ns
  vk_wait_exit 15
  took=$(ms_between "$answered" "$vk_exit_ns")
  [ "$vk_status" -eq 0 ] || fail "no sound device: exit $vk_status, not 0"
  notes=$(grep -c 'no audio output' "$work/stderr" || true)
  [ "$notes" -eq 1 ] || fail "no sound device: the silence was announced $notes times"
  ended_on_time "$took" "$length" silent ||
    fail "no sound device: ended $took ms after the answer, music $length ms"
  rel_row 2.2 "no sound device (ALSA, no card): silent, one warning: $(grep -m1 'no audio output' "$work/stderr" | cut -c1-60)..." \
    "$vk_status" "$took ms after No ($length ms of music)"
}

group_sound() {
  local demo="$work/demo" length
  mkdir -p "$demo"
  # Noise: no stretch of it repeats, so the alignment is unique.
  sox -n -r 44100 -c 2 -b 16 "$work/noise.wav" synth 2 pinknoise gain -4
  lame --quiet -b 192 "$work/noise.wav" "$demo/tune1_g.mp3"
  rm -f "$work/noise.wav"
  length=$(rel_length_ms "$demo/tune1_g.mp3")

  if command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v pactl >/dev/null; then
    pulseaudio_case "$demo" "$length"
  else
    rel_row 2.1 "SKIPPED: PulseAudio is not installed (pulseaudio, pulseaudio-utils)" - -
  fi
  # The machine's own state decides whether this can run.
  if [ -e /proc/asound/cards ] && ! grep -q 'no soundcards' /proc/asound/cards; then
    rel_row 2.2 "SKIPPED: this machine has a sound card, so ALSA would play" - -
  else
    no_device_case "$demo" "$length"
  fi
}

# --- 3: faults -----------------------------------------------------------------------------------

# A demo that ends abnormally: promptly, with exit code 1 rather than a signal, without a core file
# and without anything left running.
# Sets $took (ms).
abnormal_end_checks() {
  local what=$1 dir=$2 triggered=$3
  vk_wait_exit 10
  took=$(ms_between "$triggered" "$vk_exit_ns")
  [ "$vk_status" -lt 128 ] || fail "$what: the program died of signal $((vk_status - 128))"
  [ "$vk_status" -eq 1 ] || fail "$what: exit $vk_status, not 1"
  [ "$took" -le 2000 ] || fail "$what: the program took $took ms to end"
  if compgen -G "$dir/core*" >/dev/null; then fail "$what: a core file was written"; fi
  local p
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/cwd" 2>/dev/null)" = "$dir" ]; then fail "$what: process ${p#/proc/} is left running"; fi
  done
}

group_faults() {
  local demo="$work/demo" length=60000
  mkdir -p "$demo"
  vk_make_tune "$demo/tune1_g.mp3" 60
  # A crash would leave a core file here.
  ulimit -c unlimited 2>/dev/null || true

  # The X server killed during the run, on a server of its own.
  local shared_display=$DISPLAY
  vk_start_xvfb 24
  local xserver=${vk_pids[-1]}
  vk_start_openbox
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  vk_find_window >/dev/null
  sleep 1
  local killed took
  killed=$(now)
  kill -KILL "$xserver"
  # A killed server leaves its socket behind; once nobody listens on it, it goes.
  timeout 5 tail -s 0.05 --pid="$xserver" -f /dev/null || true
  if ! grep -q " /tmp/.X11-unix/X${DISPLAY#:}\$" /proc/net/unix; then rm -f "/tmp/.X11-unix/X${DISPLAY#:}"; fi
  abnormal_end_checks "X server killed" "$demo" "$killed"
  rel_row 3.1 "X server killed (SIGKILL) during the run: ends at once, no hang, no core" "$vk_status" "$took ms after the kill"
  export DISPLAY=$shared_display

  # The window destroyed by another client: Xlib reports BadWindow and ends the program.
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local window
  window=$(vk_find_window)
  sleep 1
  killed=$(now)
  xdotool windowclose "$window" 2>/dev/null
  abnormal_end_checks "window destroyed" "$demo" "$killed"
  rel_row 3.2 "window destroyed by another client (xdotool windowclose): ends at once, no hang, no core" "$vk_status" "$took ms after it"

  # One run, windowed under openbox: the frame shown always is the one the schedule says.
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local answered
  answered=$vk_clicked_ns
  window=$(vk_find_window)
  sleep 1
  local t0 n0 d0 found
  t0=$(rel_shot "$window" "$work/shot0.rgb")
  found=$(vk_frame_of "$work/shot0.rgb" 1 $(($(ms_between "$answered" "$t0") * 60 / 1000 + 60)) $length 1500) ||
    fail "the window shows no frame of the demo"
  read -r n0 d0 <<<"$found"
  # expect_frame SHOT AT WHAT: the frame in SHOT, taken at AT, against the schedule since shot 0.
  expect_frame() {
    local shot=$1 at=$2 what=$3 expected frame
    expected=$((n0 + ($2 - t0) * 60 / 1000000000))
    found=$(vk_frame_of "$shot" $((expected - 40)) $((expected + 40)) $length 1500 "$d0") ||
      fail "$what: the window shows no frame within 40 of frame $expected, where the schedule is"
    read -r frame _ <<<"$found"
    { [ "$frame" -ge $((expected - 6)) ] && [ "$frame" -le $((expected + 6)) ]; } ||
      fail "$what: frame $frame is shown where the schedule says $expected"
    echo "$frame $expected"
  }

  # Minimised for a second, then restored.
  xdotool windowminimize --sync "$window" 2>/dev/null
  vk_wait_for 5 sh -c "xprop -id $window WM_STATE | grep -q Iconic" || fail "the window was not minimised"
  sleep 1
  kill -0 "$vk_pid" || fail "minimising ended the demo"
  xdotool windowactivate --sync "$window" 2>/dev/null
  sleep 0.3
  local at pair
  at=$(rel_shot "$window" "$work/restored.rgb")
  pair=$(expect_frame "$work/restored.rgb" "$at" "after restoring")
  rel_row 3.3 "minimised 1 s, restored: frame ${pair% *} shown, schedule says ${pair#* }" running -

  # Focus taken by another client: nothing is presented until the demo has it back.
  vk_expect_still_without_focus "$window" xlogo xlogo -geometry 100x100-0-0
  at=$(rel_shot "$window" "$work/refocused.rgb")
  pair=$(expect_frame "$work/refocused.rgb" "$at" "after the focus came back")
  rel_row 3.4 "focus taken by xlogo: picture still for 0.5 s; focus back: frame ${pair% *}, schedule says ${pair#* }" running -
  kill -TERM "${vk_pids[-1]}"

  # The process stopped for half a second: the overdue frames follow at once (no frame lost), then
  # the 60 Hz spacing resumes (no frames ahead of the schedule either).
  kill -STOP "$vk_pid"
  sleep 0.5
  kill -CONT "$vk_pid"
  sleep 0.3
  at=$(rel_shot "$window" "$work/stalled.rgb")
  pair=$(expect_frame "$work/stalled.rgb" "$at" "0.3 s after SIGCONT")
  local caught=$pair
  sleep 1
  at=$(rel_shot "$window" "$work/resumed.rgb")
  pair=$(expect_frame "$work/resumed.rgb" "$at" "1.3 s after SIGCONT")
  rel_row 3.5 "SIGSTOP 0.5 s, SIGCONT: 0.3 s later frame ${caught% *} (schedule ${caught#* }), 1 s later ${pair% *} (schedule ${pair#* })" running -

  local pressed
  kill -0 "$vk_pid" 2>/dev/null || fail "the demo ended before Escape"
  xdotool key --window "$window" Escape
  pressed=$(now)
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "Escape after the faults: exit $vk_status, not 0"
  vk_no_leftovers "$demo" tune1_g.mp3
  rel_row 3.6 "Escape after minimise, focus loss and stall" "$vk_status" "$(ms_between "$pressed" "$vk_exit_ns") ms after Escape"
}

# --- 4: the whole tune ---------------------------------------------------------------------------

group_long_run() {
  local demo="$work/demo" tune="$VELKOR_SOURCE/assets/tune1_g.mp3"
  mkdir -p "$demo"
  ln -s "$tune" "$demo/tune1_g.mp3"
  local length
  length=$(rel_length_ms "$tune")
  vk_start_xvfb 24
  vk_start_openbox
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local answered window
  answered=$vk_clicked_ns
  window=$(vk_find_window)
  # Until shortly before the end, only check that it keeps running (in short steps, so that a
  # signal to this group is handled at once).
  while [ "$(ms_between "$answered" "$(now)")" -lt $((length - 1500)) ]; do
    kill -0 "$vk_pid" 2>/dev/null || fail "the demo ended $(ms_between "$answered" "$(now)") ms into $length ms of music"
    sleep 0.1
  done
  # Screenshots until the window is gone (at most until 10 s after the music); the last four are kept.
  local i=0
  while kill -0 "$vk_pid" 2>/dev/null && [ "$(ms_between "$answered" "$(now)")" -lt $((length + 10000)) ]; do
    if timeout 5 xwd -silent -id "$window" >"$work/final.xwd" 2>/dev/null; then
      mv "$work/final.xwd" "$work/final_$((i % 4)).xwd"
      i=$((i + 1))
    fi
  done
  vk_wait_exit 10
  local took
  took=$(ms_between "$answered" "$vk_exit_ns")
  [ "$vk_status" -eq 0 ] || fail "the whole tune: exit $vk_status, not 0"
  # The dummy audio driver takes samples at real time only roughly: it sleeps whole milliseconds per
  # buffer (92 for 92.9), and a busy machine wakes it late.
  { [ "$took" -ge $((length - length / 50)) ] && [ "$took" -le $((length + length / 50 + 500)) ]; } ||
    fail "the whole tune: ended $took ms after the answer, music $length ms"
  [ $i -gt 0 ] || fail "no screenshot was taken in the last second"
  # The last screenshot that holds a whole frame shows 0:00.0 (Position = Length): the capture with
  # a 1 ms music length shows that countdown in every frame past the first.
  local k shot="" frame=""
  for ((k = i - 1; k >= 0 && k >= i - 4; k--)); do
    if convert "xwd:$work/final_$((k % 4)).xwd" -depth 8 "rgb:$work/last.rgb" 2>/dev/null &&
      [ "$(stat -c %s "$work/last.rgb")" -eq $((800 * 600 * 3)) ]; then
      shot=$work/last.rgb
      break
    fi
  done
  [ -n "$shot" ] || fail "none of the last screenshots holds a frame"
  # The frame clock runs from just after the answer to the end: about 60 frames a second of that.
  local expected=$((took * 60 / 1000)) hash
  hash=$("$tool" hash "$shot")
  frame=$(timeout 120 "$capture" --from $((expected - 60)) --to $((expected + 20)) --length-ms 1 --hash |
    awk -v h="$hash" '$2 == h && !found { print $1; found = 1 }')
  [ -n "$frame" ] || fail "the last frame seen is not frame $((expected - 60))..$((expected + 20)) at 0:00.0"
  rel_row 4.1 "whole tune ($length ms of music, dummy audio): the last frame seen is frame $frame with the countdown at 0:00.0 ($took ms x 60 / s = $expected)" \
    "$vk_status" "$took ms after No"
}

# --- the run -------------------------------------------------------------------------------------

# The whole tune plays in the background, on an X server of its own.
if rel_selected 4; then rel_group_background group_long_run; fi

vk_start_xvfb 24
vk_start_openbox
rel_group 1 group_bad_files
rel_group 2 group_sound
rel_group 3 group_faults
rel_group_wait 4 group_long_run

echo
echo "== reliability: $((SECONDS - suite_started)) s"
sort -t. -k1,1n -k2,2n "$rows" | awk -F'\t' '
  { id[NR] = $1; what[NR] = $2; code[NR] = $3; took[NR] = $4
    if (length($3) > w3) w3 = length($3); if (length($4) > w4) w4 = length($4) }
  END {
    if (w3 < 4) w3 = 4; if (w4 < 12) w4 = 12
    printf "%-5s | %-" w3 "s | %-" w4 "s | %s\n", "case", "exit", "time to exit", "what happened"
    for (i = 1; i <= NR; i++) printf "%-5s | %-" w3 "s | %-" w4 "s | %s\n", id[i], code[i], took[i], what[i]
  }'
if grep -q $'\tFAIL' "$rows"; then
  echo "FAIL: $(grep -c $'\tFAIL' "$rows") case group(s) failed" >&2
  exit 1
fi
if grep -q $'\tSKIPPED' "$rows"; then vk_skip "$(grep -c $'\tSKIPPED' "$rows") case(s) could not run on this machine"; fi
echo PASS
