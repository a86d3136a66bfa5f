#!/usr/bin/env bash
# Reliability of the real program against real X servers, a real sound server, bad music files and
# faults. Groups of cases, each in a subshell of its own (a failed check ends only its group, which
# stops whatever it started); the whole tune plays in the background on a server of its own while
# the other groups run. At the end a table lists every case: what happened, the exit code and the
# time from the trigger (answer, key, signal, kill) to the program's end.
#
#   1  bad music files, each in its own working directory
#   2  display modes: full screen on Xorg with the dummy driver (root only), 16-bit servers
#   3  sound: PulseAudio with a null sink, recorded and compared sample by sample; no sound device
#   4  faults: X server killed, window destroyed, minimised, focus taken, process stalled
#   5  the whole demo with the real tune, ending at 0:00.0
#   6  a subset under AddressSanitizer + UndefinedBehaviorSanitizer (build-sanitize)
# VK_GROUPS="3 4" runs only those groups (when chasing one failure).
# Frames around the counter's wrap are rendered under the sanitizers by the unit test
# Timeline.FramesAroundTheCounterWrapStayInsideTheView (tests/unit/scene_timeline_test.cpp).
source "$(dirname "$0")/lib.sh"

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

# Checks that a run left nothing behind: no process working in DIR (the message box's child
# included), the files of DIR as they were, and no box or demo window on the display.
rel_no_leftovers() {
  local dir=$1 listing=$2 p
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/cwd" 2>/dev/null)" = "$dir" ]; then
      fail "process ${p#/proc/} ($(cat "$p/comm" 2>/dev/null)) is still running in $dir"
    fi
  done
  [ "$(ls -A "$dir")" = "$listing" ] || fail "the run changed the files in $dir: $(ls -A "$dir" | tr '\n' ' ')"
  local title
  for title in velkor "Velkor by Nubo" "16 bit color mode detected"; do
    if vk_box_id "$title" >/dev/null 2>&1; then fail "a window \"$title\" is left on the screen"; fi
  done
  if [ -n "$(xdotool search --name 'Velkor by Nubo' 2>/dev/null)" ]; then fail "the demo's window is left"; fi
}

rel_screen_size() { xrandr --current | awk '/current/ { sub(",", "", $10); print $8 "x" $10; exit }'; }

# The length in ms that the player computes for FILE (all samples, floored).
rel_length_ms() {
  local bytes
  bytes=$(mpg123 -q -s "$1" | wc -c)
  echo $((bytes / 4 * 1000 / 44100))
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

# rel_frame_of SHOT FROM TO LENGTH [D0]: the frame FROM..TO that the screenshot shows, with the
# countdown offset that makes it match, as "FRAME OFFSET". The countdown follows the real player,
# so music lengths LENGTH+D are tried, D from D0 outwards in steps of 100 ms (one tenth each).
rel_frame_of() {
  local shot=$1 from=$2 to=$3 length=$4 d0=${5:-0}
  local hash step d frame
  hash=$(vk_hash "$shot")
  [ "$from" -ge 1 ] || from=1
  for ((step = 0; step <= 30; step++)); do
    # 0, 100, -100, 200, -200, ... 1500, -1500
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
  rel_no_leftovers "$dir" "$listing"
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
  rel_no_leftovers "$dir" "$listing"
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

  # Files the decoder refuses: the message names the file.
  local named='cannot play the music file "tune1_g.mp3"'
  d="$work/empty" && mkdir -p "$d" && : >"$d/tune1_g.mp3"
  bad_file_case 1.3 "empty file" "$d" "$named"
  d="$work/text" && mkdir -p "$d" && printf 'This is a text file, not music.\n%.0s' {1..200} >"$d/tune1_g.mp3"
  bad_file_case 1.4 "text file" "$d" "$named"
  d="$work/zeros" && mkdir -p "$d" && head -c 100000 /dev/zero >"$d/tune1_g.mp3"
  bad_file_case 1.5 "100 kB of zeros" "$d" "$named"
  # Seeded, so that every run sees the same bytes (perl's generator is the same on every machine).
  d="$work/random" && mkdir -p "$d" && perl -e 'srand(20070101); print pack("C*", map { int rand 256 } 1 .. 100000)' >"$d/tune1_g.mp3"
  bad_file_case 1.6 "100 kB of random bytes" "$d" "$named"
  d="$work/wav" && mkdir -p "$d"
  sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 1 sine 440 && mv "$work/tone.wav" "$d/tune1_g.mp3"
  bad_file_case 1.7 "a WAV file named .mp3" "$d" "$named"
  d="$work/head300" && mkdir -p "$d" && head -c 300 "$music" >"$d/tune1_g.mp3"
  bad_file_case 1.8 "the first 300 bytes of an MP3" "$d" "$named"

  # A file that cannot be read: root reads everything, so as root the program runs as "nobody".
  d="$work/unreadable" && mkdir -p "$d" && cp "$music" "$d/tune1_g.mp3" && chmod 000 "$d/tune1_g.mp3"
  local wrap=""
  if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$root_work" "$work" && chmod 755 "$d"
    wrap="setpriv --reuid=65534 --regid=65534 --clear-groups"
    if ! $wrap test -x "$velkor" || ! $wrap test -d "$d" || $wrap test -r "$d/tune1_g.mp3"; then wrap=skip; fi
  fi
  if [ "$wrap" = skip ]; then
    rel_row 1.9 "SKIPPED: unreadable file (root, and user nobody cannot reach $velkor)" - -
  else
    VK_WRAP=$wrap bad_file_case 1.9 "unreadable file${wrap:+ (run as user nobody)}" "$d" "$named"
  fi

  # Files that play: a truncated MP3 plays what it has; a 1 MB ID3 tag (a picture whose bytes look
  # like MPEG frame headers) in front changes nothing.
  d="$work/truncated" && mkdir -p "$d"
  head -c $(($(stat -c %s "$music") * 45 / 100)) "$music" >"$d/tune1_g.mp3"
  plays_case 1.10 "MP3 cut at 45 %" "$d" "$(rel_length_ms "$d/tune1_g.mp3")"
  d="$work/id3" && mkdir -p "$d"
  perl -e '
    my $picture = "\xff\xfb\x90\x64" x 250000;
    my $frame_body = "\0image/jpeg\0\x03\0" . $picture;
    my $frame = "APIC" . pack("N", length $frame_body) . "\0\0" . $frame_body;
    my $body = $frame . ("\0" x 4096);
    my $n = length $body;
    my $syncsafe = pack("C4", ($n >> 21) & 127, ($n >> 14) & 127, ($n >> 7) & 127, $n & 127);
    print "ID3\x03\x00\x00", $syncsafe, $body;' >"$d/tune1_g.mp3"
  cat "$music" >>"$d/tune1_g.mp3"
  [ "$(rel_length_ms "$d/tune1_g.mp3")" -eq "$tune_length" ] || fail "the tagged fixture does not decode to $tune_length ms"
  plays_case 1.11 "MP3 behind a 1 MB ID3 tag" "$d" "$tune_length"
}

# --- 2: display modes ----------------------------------------------------------------------------

# fullscreen_end_case ID WHAT close|term: full screen on the dummy Xorg; the mode is 800 x 600 while
# the demo runs and 1024 x 768 again after the window manager's close request or SIGTERM; exit 0.
fullscreen_end_case() {
  local id=$1 what=$2 trigger=$3
  vk_start_velkor "$work/demo"
  xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
  vk_wait_for 10 sh -c "xrandr --current | grep -q 'current 800 x 600'" || fail "$what: the display was not switched to 800 x 600"
  sleep 1
  [ "$(rel_screen_size)" = 800x600 ] || fail "$what: the mode changed back during the run ($(rel_screen_size))"
  local triggered
  triggered=$(now)
  case $trigger in
    close) wmctrl -c 'Velkor by Nubo' ;;
    term) kill -TERM "$vk_pid" ;;
  esac
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$what: exit $vk_status, not 0"
  [ "$(rel_screen_size)" = 1024x768 ] || fail "$what: the desktop was left at $(rel_screen_size)"
  rel_row "$id" "full screen: 800x600 during the run; $what; desktop back at 1024x768" "$vk_status" \
    "$(ms_between "$triggered" "$vk_exit_ns") ms after it"
}

# silent_fullscreen_case ID WHAT: Yes on a server without a 32-bit 800 x 600 mode: silent exit 1, the
# desktop's mode untouched.
silent_fullscreen_case() {
  local id=$1 what=$2 before answered
  before=$(rel_screen_size)
  vk_start_velkor "$work/demo"
  xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
  answered=$(now)
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "$what: exit $vk_status, not 1"
  if grep -q 'velkor:' "$work/stderr"; then fail "$what: the failed switch printed a message"; fi
  [ "$(rel_screen_size)" = "$before" ] || fail "$what: the desktop went from $before to $(rel_screen_size)"
  rel_no_leftovers "$work/demo" tune1_g.mp3
  rel_row "$id" "$what, full screen: silent end, desktop still $before" "$vk_status" "$(ms_between "$answered" "$vk_exit_ns") ms after Yes"
}

group_display_modes() {
  mkdir -p "$work/demo"
  vk_make_tune "$work/demo/tune1_g.mp3" 20

  # Xvfb at depth 16 has no other depth: full screen ends silently (windowed: shell_start_test).
  vk_start_xvfb 16
  silent_fullscreen_case 2.1 "Xvfb 1024x768x16"
  kill -TERM "${vk_pids[-1]}"

  if [ "$(id -u)" -ne 0 ]; then
    rel_row 2.2 "SKIPPED: Xorg with the dummy driver needs root" - -
    return 0
  fi
  # Escape, the music's end and SIGINT in full screen: shell_fullscreen_test.
  vk_start_xorg_dummy
  vk_start_openbox
  [ "$(rel_screen_size)" = 1024x768 ] || fail "the dummy desktop is $(rel_screen_size), not 1024x768"
  fullscreen_end_case 2.2 "close request (wmctrl -c, openbox)" close
  fullscreen_end_case 2.3 "SIGTERM" term
  kill -TERM "${vk_pids[-1]}" "${vk_pids[-2]}"

  # The dummy driver at depth 16: SDL lists 800 x 600 at 60 Hz only as RGB565 (2 bytes a pixel),
  # and an X server cannot change its depth, so full screen ends silently; windowed refuses.
  sed 's/DefaultDepth 24/DefaultDepth 16/; s/Depth 24/Depth 16/' "$VELKOR_SOURCE/tests/e2e/xorg-dummy.conf" >"$work/depth16.conf"
  vk_start_xorg_dummy "$work/depth16.conf"
  [[ "$(xdpyinfo)" =~ "depth of root window:"\ +16\ planes ]] || fail "the dummy Xorg did not start at depth 16"
  silent_fullscreen_case 2.4 "dummy Xorg at depth 16"
  vk_start_velkor "$work/demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local box pressed
  box=$(vk_find_box "16 bit color mode detected")
  grep -q "16 bit color mode detected: I only do 32 bit color." "$work/stderr" || fail "depth 16: the colour message is not on stderr"
  xdotool key --window "$box" Return 2>/dev/null
  pressed=$(now)
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "depth 16 windowed: exit $vk_status, not 1"
  rel_no_leftovers "$work/demo" tune1_g.mp3
  rel_row 2.5 "dummy Xorg at depth 16, windowed: \"I only do 32 bit color.\" under \"16 bit color mode detected\"" \
    "$vk_status" "$(ms_between "$pressed" "$vk_exit_ns") ms after OK"
}

# --- 3: sound ------------------------------------------------------------------------------------

# Compares a recording with the decoded file: finds where a block of the recording lies in the
# reference, then compares everything from there on, sample by sample.
rel_compare_audio() {
  perl -e '
    sub slurp { open my $f, "<", $_[0] or die "$_[0]: $!\n"; binmode $f; local $/; my $d = <$f>; defined $d ? $d : "" }
    my $ref = slurp($ARGV[0]); my $rec = slurp($ARGV[1]);
    my $frame = 4; my $ms = 44100 * $frame / 1000;
    my $first = -1;
    for (my $i = 0; $i + $frame <= length $rec; $i += $frame) {
      if (substr($rec, $i, $frame) ne "\0" x $frame) { $first = $i; last }
    }
    die "the recording is silent\n" if $first < 0;
    my $probe = $first + 4410 * $frame; my $size = 4096 * $frame;
    die "the recording is too short\n" if $probe + $size > length $rec;
    my $block = substr($rec, $probe, $size);
    my @hits; my $at = -1;
    while (($at = index($ref, $block, $at + 1)) >= 0) { push @hits, $at if $at % $frame == 0; last if @hits > 1 }
    die "a block of the recording is nowhere in the decoded file\n" unless @hits;
    die "a block of the recording is found twice in the decoded file\n" if @hits > 1;
    my $shift = $probe - $hits[0];
    my $missed = $shift < 0 ? -$shift : 0;
    my $start = $shift < 0 ? 0 : $shift;
    my $wanted = length($ref) - $missed;
    my $have = length($rec) - $start;
    my $n = $wanted < $have ? $wanted : $have;
    my $x = substr($rec, $start, $n) ^ substr($ref, $missed, $n);
    my $mismatch = $x =~ /[^\0]/ ? sprintf("%.1f", $-[0] / $ms) : "none";
    my $lead = substr($rec, 0, $start) =~ /[^\0]/ ? "sound" : "silent";
    my $tail = substr($rec, $start + $n) =~ /[^\0]/ ? "sound" : "silent";
    printf "%.1f %.1f %.1f %s %s %s\n", $missed / $ms, $n / $ms, length($ref) / $ms, $mismatch, $lead, $tail;
  ' "$1" "$2"
}

group_sound() {
  local demo="$work/demo"
  mkdir -p "$demo"
  # Noise: no stretch of it repeats, so the alignment is unique.
  sox -n -r 44100 -c 2 -b 16 "$work/noise.wav" synth 2 pinknoise gain -4
  lame --quiet -b 192 "$work/noise.wav" "$demo/tune1_g.mp3"
  rm -f "$work/noise.wav"
  mpg123 -q -s "$demo/tune1_g.mp3" >"$work/reference.raw"
  local length
  length=$(rel_length_ms "$demo/tune1_g.mp3")

  # A private sound server with a null sink; without DISPLAY it does not try to reach a session bus.
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
  env -u DISPLAY pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=velkor_test rate=44100 channels=2" \
    >"$work/pulseaudio.log" 2>&1 &
  vk_pids+=($!)
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  vk_wait_for 10 pactl info || fail "PulseAudio did not start: $(tail -3 "$work/pulseaudio.log")"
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
  local result missed compared total mismatch lead tail
  result=$(rel_compare_audio "$work/reference.raw" "$work/recording.raw" 2>&1) || fail "PulseAudio: $result"
  read -r missed compared total mismatch lead tail <<<"$result"
  [ "$mismatch" = none ] || fail "PulseAudio: the recording differs from the decoded file $mismatch ms into the comparison"
  perl -e 'exit !($ARGV[0] <= 50)' "$missed" || fail "PulseAudio: the recording misses the first $missed ms"
  perl -e 'exit !($ARGV[0] + $ARGV[1] >= $ARGV[2] - 0.05)' "$missed" "$compared" "$total" ||
    fail "PulseAudio: only $compared ms of $total were recorded"
  [ "$lead" = silent ] && [ "$tail" = silent ] || fail "PulseAudio: sound before ($lead) or after ($tail) the music"
  ended_on_time "$took" "$length" device || fail "PulseAudio: ended $took ms after the answer, music $length ms"
  rel_row 3.1 "PulseAudio null sink: recorded = decoded file, sample-exact ($compared ms compared, first $missed ms not seen by the monitor), silence before and after" \
    "$vk_status" "$took ms after No ($length ms of music)"
  vk_stop_started

  # No sound device: ALSA without a card (the machine's own state decides whether this can run).
  if [ -e /proc/asound/cards ] && ! grep -q 'no soundcards' /proc/asound/cards; then
    rel_row 3.2 "SKIPPED: this machine has a sound card, so ALSA would play" - -
    return 0
  fi
  unset PULSE_SERVER
  export XDG_RUNTIME_DIR="$work/empty-runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  VK_AUDIO=alsa vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  answered=$vk_clicked_ns
  vk_wait_exit 15
  took=$(ms_between "$answered" "$vk_exit_ns")
  [ "$vk_status" -eq 0 ] || fail "no sound device: exit $vk_status, not 0"
  local notes
  notes=$(grep -c 'no audio output' "$work/stderr" || true)
  [ "$notes" -eq 1 ] || fail "no sound device: the silence was announced $notes times"
  ended_on_time "$took" "$length" silent ||
    fail "no sound device: ended $took ms after the answer, music $length ms"
  rel_row 3.2 "no sound device (ALSA, no card): silent, one warning: $(grep -m1 'no audio output' "$work/stderr" | cut -c1-60)..." \
    "$vk_status" "$took ms after No ($length ms of music)"
}

# --- 4: faults -----------------------------------------------------------------------------------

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
  rel_row 4.1 "X server killed (SIGKILL) during the run: ends at once, no hang, no core" "$vk_status" "$took ms after the kill"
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
  rel_row 4.2 "window destroyed by another client (xdotool windowclose): ends at once, no hang, no core" "$vk_status" "$took ms after it"

  # One run, windowed under openbox: the frame shown always is the one the schedule says.
  vk_start_velkor "$demo"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  local answered
  answered=$vk_clicked_ns
  window=$(vk_find_window)
  sleep 1
  local t0 n0 d0 found
  t0=$(rel_shot "$window" "$work/shot0.rgb")
  found=$(rel_frame_of "$work/shot0.rgb" 1 $(($(ms_between "$answered" "$t0") * 60 / 1000 + 60)) $length) ||
    fail "the window shows no frame of the demo"
  read -r n0 d0 <<<"$found"
  # expect_frame SHOT AT WHAT: the frame in SHOT, taken at AT, against the schedule since shot 0.
  expect_frame() {
    local shot=$1 at=$2 what=$3 expected frame offset
    expected=$((n0 + ($2 - t0) * 60 / 1000000000))
    found=$(rel_frame_of "$shot" $((expected - 40)) $((expected + 40)) $length "$d0") ||
      fail "$what: the window shows no frame within 40 of frame $expected, where the schedule is"
    read -r frame offset <<<"$found"
    [ "$frame" -ge $((expected - 6)) ] && [ "$frame" -le $((expected + 6)) ] ||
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
  rel_row 4.3 "minimised 1 s, restored: frame ${pair% *} shown, schedule says ${pair#* }" running -

  # Focus taken by another client: nothing is presented until the demo has it back.
  vk_expect_still_without_focus "$window" xlogo xlogo -geometry 100x100-0-0
  at=$(rel_shot "$window" "$work/refocused.rgb")
  pair=$(expect_frame "$work/refocused.rgb" "$at" "after the focus came back")
  rel_row 4.4 "focus taken by xlogo: picture still for 0.5 s; focus back: frame ${pair% *}, schedule says ${pair#* }" running -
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
  rel_row 4.5 "SIGSTOP 0.5 s, SIGCONT: 0.3 s later frame ${caught% *} (schedule ${caught#* }), 1 s later ${pair% *} (schedule ${pair#* })" running -

  local pressed
  kill -0 "$vk_pid" 2>/dev/null || fail "the demo ended before Escape"
  xdotool key --window "$window" Escape
  pressed=$(now)
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "Escape after the faults: exit $vk_status, not 0"
  rel_no_leftovers "$demo" tune1_g.mp3
  rel_row 4.6 "Escape after minimise, focus loss and stall" "$vk_status" "$(ms_between "$pressed" "$vk_exit_ns") ms after Escape"
}

# --- 5: the whole tune ---------------------------------------------------------------------------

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
  [ "$took" -ge $((length - length / 50)) ] && [ "$took" -le $((length + length / 50 + 500)) ] ||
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
  hash=$(vk_hash "$shot")
  frame=$(timeout 120 "$capture" --from $((expected - 60)) --to $((expected + 20)) --length-ms 1 --hash |
    awk -v h="$hash" '$2 == h && !found { print $1; found = 1 }')
  [ -n "$frame" ] || fail "the last frame seen is not frame $((expected - 60))..$((expected + 20)) at 0:00.0"
  rel_row 5.1 "whole tune ($length ms of music, dummy audio): the last frame seen is frame $frame with the countdown at 0:00.0 ($took ms x 60 / s = $expected)" \
    "$vk_status" "$took ms after No"
}

# --- 6: sanitizers -------------------------------------------------------------------------------

# sanitizer_case ID WHAT DIR ANSWER EXIT: one run of the sanitizer build; ANSWER is what is done at
# the first box (ok, cancel, yes, no-escape, no-term, no-end); no sanitizer report on stderr.
sanitizer_case() {
  local id=$1 what=$2 dir=$3 answer=$4 expected=$5 box window triggered started
  vk_start_velkor "$dir"
  case $answer in
    ok | cancel | yes)
      box=$(vk_find_box)
      local key=Return
      [ "$answer" = cancel ] && key=Escape
      xdotool key --window "$box" $key 2>/dev/null
      triggered=$(now)
      ;;
    no-*)
      vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
      started=$(now)
      triggered=$started
      ;;
  esac
  case $answer in
    no-escape)
      window=$(vk_find_window)
      sleep 3
      vk_screenshot "$window" "$work/shot.rgb"
      vk_match_frame "$work/shot.rgb" 30000 $((($(ms_between "$started" "$(now)") / 1000 + 2) * 60)) >/dev/null ||
        fail "sanitizers: the window shows no frame of the demo"
      xdotool key --window "$window" Escape
      triggered=$(now)
      ;;
    no-term)
      vk_find_window >/dev/null
      sleep 1
      kill -TERM "$vk_pid"
      triggered=$(now)
      ;;
  esac
  vk_wait_exit 30
  [ "$vk_status" -eq "$expected" ] || fail "sanitizers, $what: exit $vk_status, not $expected"
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error|UndefinedBehaviorSanitizer' "$work/stderr"; then
    fail "sanitizers, $what: a sanitizer report"
  fi
  rel_row "$id" "ASan+UBSan build, leaks checked: $what, no report" "$vk_status" "$(ms_between "$triggered" "$vk_exit_ns") ms after it"
}

group_sanitizers() {
  local asan=${VELKOR_SANITIZE_BUILD:-$VELKOR_SOURCE/build-sanitize}/velkor
  if [ ! -x "$asan" ]; then
    rel_row 6 "SKIPPED: no sanitizer build at $asan (./test builds build-sanitize)" - -
    return 0
  fi
  velkor=$asan
  # A distinct exit code for a sanitizer's report, which the program's own codes cannot be taken for.
  export ASAN_OPTIONS=detect_leaks=1:exitcode=99
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$VELKOR_SOURCE/tests/e2e/lsan.supp:print_suppressions=0"
  local demo="$work/demo" short="$work/short"
  mkdir -p "$demo" "$short" "$work/bad" "$work/missing"
  vk_make_tune "$demo/tune1_g.mp3" 30
  vk_make_tune "$short/tune1_g.mp3" 3
  printf 'not music\n' >"$work/bad/tune1_g.mp3"

  sanitizer_case 6.1 "missing music, OK" "$work/missing" ok 1
  sanitizer_case 6.2 "text file, OK" "$work/bad" ok 1
  sanitizer_case 6.3 "Cancel" "$demo" cancel 0
  sanitizer_case 6.4 "full screen on Xvfb (no 800x600 mode)" "$demo" yes 1
  sanitizer_case 6.5 "No, 3 s of frames (a frame of the demo on screen), Escape" "$demo" no-escape 0
  sanitizer_case 6.6 "No, SIGTERM" "$demo" no-term 0
  sanitizer_case 6.7 "No, the music's end (3 s)" "$short" no-end 0
}

# --- the run -------------------------------------------------------------------------------------

command -v pulseaudio >/dev/null && command -v parec >/dev/null || fail "pulseaudio and pulseaudio-utils are not installed"
command -v xlogo >/dev/null || fail "xlogo is not installed (x11-apps)"

# The whole tune plays in the background, on an X server of its own.
if rel_selected 5; then rel_group_background group_long_run; fi

vk_start_xvfb 24
vk_start_openbox
rel_group 1 group_bad_files
rel_group 2 group_display_modes
rel_group 3 group_sound
rel_group 4 group_faults
rel_group 6 group_sanitizers
rel_group_wait 5 group_long_run

echo
echo "== reliability: $((SECONDS - suite_started)) s"
rel_row 5.2 "frames around the counter's wrap (2^31 - 1) rendered under ASan+UBSan: unit test Timeline.FramesAroundTheCounterWrapStayInsideTheView, run by ./test in build-sanitize" - -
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
echo PASS
