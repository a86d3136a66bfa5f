# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, fail and the rest are ../lib.sh's
# Sound for the end-to-end tests: music files made to an exact length, and a PulseAudio server of
# the test's own whose null sink can be recorded. Sourced by ../lib.sh.
#
#   vk_make_tune [--noise] [--bare] [--wav] FILE SECONDS   music of exactly that length (sox + lame)
#   vk_make_demo               $demo, a folder with 30 s of music; $length, its length in ms
#   vk_start_pulseaudio SINK   a private PulseAudio server with a null sink SINK (SINK.monitor records)
#   vk_hear_clicks SINK        from now on, when each click is heard on SINK: $work/clicks (wall clock, ns)
#   vk_shoot_for SECONDS NAME FORMAT COMMAND...   screenshots by COMMAND (writing FORMAT: xwd or ppm to
#                              stdout) for SECONDS, each between two stamps ($work/NAME.stamps, "A B" ns)
#   vk_expect_sound_with_picture WHAT NAME   each shot of NAME shows the frame whose music is heard
#                              then, within 20 ms (music of clicks at each second: vk_make_tune --clicks)
#   vk_sound_with_picture ROUTE FIND ARG...   the demo in $demo (70 s of clicks) started with ARGs
#                              and found by FIND, shot by $shot (FORMAT $shot_format) for seven
#                              seconds at the start and after a minute with both cores busy, each
#                              checked so; then SIGTERM ends it with 0

# An MP3 of a 440 Hz tone; --noise: pink noise (no stretch repeats); --clicks: a click of 10 ms at
# the start of each second, silence between; --bare: no encoder's info frame (copies in a row are
# one longer file); --wav: the WAV itself, not encoded (not music the player can open).
vk_make_tune() {
  local synth=(sine 440) encode=(-b 128) wav="" clicks=""
  while [[ $1 == --* ]]; do
    case $1 in
      --noise) synth=(pinknoise) ;;
      --clicks) clicks=1 ;;
      --bare) encode+=(-t) ;;
      --wav) wav=1 ;;
      *) fail "vk_make_tune: unknown option $1" ;;
    esac
    shift
  done
  local file=$1 seconds=$2
  if [ -n "$clicks" ]; then
    sox -n -r "$vk_music_rate" -c 2 -b 16 "$work/tune.wav" synth 0.01 square 1000 gain -3 pad 0 0.99 repeat $((seconds - 1))
  else
    sox -n -r "$vk_music_rate" -c 2 -b 16 "$work/tune.wav" synth "$seconds" "${synth[@]}" gain -6
  fi
  if [ -n "$wav" ]; then
    mv "$work/tune.wav" "$file"
    return
  fi
  lame --quiet "${encode[@]}" "$work/tune.wav" "$file"
  rm -f "$work/tune.wav"
}

# shellcheck disable=SC2034 # $length is the callers'
vk_make_demo() {
  demo="$work/demo"
  length=30000
  mkdir -p "$demo"
  vk_make_tune "$demo/tune1_g.mp3" 30
}

vk_start_pulseaudio() {
  local sink=$1
  # Private to this test; without DISPLAY it does not try to reach a session bus.
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
  env -u DISPLAY pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=$sink rate=$vk_music_rate channels=2" \
    >"$work/pulseaudio.log" 2>&1 &
  vk_pids+=($!)
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  vk_wait_for 10 pactl info || fail "PulseAudio did not start: $(tail -3 "$work/pulseaudio.log")"
}

vk_hear_clicks() {
  : >"$work/clicks"
  parec -d "$1.monitor" --format=s16le --rate="$vk_music_rate" --channels=2 --raw --latency-msec=5 2>/dev/null |
    "$tool" clicks >"$work/clicks" &
  vk_pids+=($!)
}

vk_shoot_for() {
  local seconds=$1 name=$2 format=$3 a b i=0 end
  shift 3
  : >"$work/$name.stamps"
  : >"$work/$name.rgb"
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    a=${EPOCHREALTIME/./}
    "$@" >"$work/$name.$i.$format"
    b=${EPOCHREALTIME/./}
    echo "${a}000 ${b}000" >>"$work/$name.stamps"
    i=$((i + 1))
    sleep "0.$((RANDOM % 20 + 5))"
  done
  local n
  for ((n = 0; n < i; n++)); do convert "$format:$work/$name.$n.$format" -depth 8 rgb:- >>"$work/$name.rgb"; done
}

# The music's clicks were heard at H0 + k seconds (H0: their median); a shot taken between A and B
# showing frame N shows the music at (N - 1) / 60 s: it is right if some moment in A..B hears that
# within 20 ms.
vk_expect_sound_with_picture() {
  local what=$1 name=$2 result h0 clicks
  [ -s "$work/clicks" ] || fail "$what: no click was heard"
  clicks=$(wc -l <"$work/clicks")
  h0=$(awk '{ printf "%.0f\n", $1 - (NR - 1) * 1e9 }' "$work/clicks" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  # The frames that can be on the screen then: from a second before the first shot's music.
  local from to
  read -r from to <<<"$(awk -v h0="$h0" -v rate="$vk_frame_rate" 'NR == 1 { f = ($1 - h0) / 1e9 * rate - rate }
    { t = ($2 - h0) / 1e9 * rate + rate } END { printf "%d %d\n", f < 1 ? 1 : f, t }' "$work/$name.stamps")"
  "$tool" frames-of "$work/$name.rgb" "$from" "$to" >"$work/$name.frames"
  result=$(paste -d ' ' "$work/$name.stamps" "$work/$name.frames" | awk -v h0="$h0" -v rate="$vk_frame_rate" '
    $3 > 0 {
      music = ($3 - 1) * 1000 / rate
      early = ($1 - h0) / 1e6 - music; late = ($2 - h0) / 1e6 - music
      mid = (early + late) / 2
      if (early > 20 || late < -20) bad = bad sprintf(" frame %d at %+.1f..%+.1f ms", $3, early, late)
      shots++; sum += mid; if (shots == 1 || mid < lo) lo = mid; if (shots == 1 || mid > hi) hi = mid
    }
    END { printf "%d %.1f %.1f %.1f%s\n", shots, shots ? sum / shots : 0, lo, hi, bad }')
  local shots mean lowest highest bad
  read -r shots mean lowest highest bad <<<"$result"
  [ "$shots" -ge 5 ] || fail "$what: only $shots shots show frames of the demo"
  [ -z "$bad" ] || fail "$what: the music heard is more than 20 ms from the picture:$bad"
  echo "ok   $what: $shots shots against $clicks clicks: the music heard $mean ms from its picture on average ($lowest to $highest; later is positive)"
}

vk_sound_with_picture() {
  local route=$1 find=$2
  shift 2
  vk_hear_clicks vk
  VK_AUDIO=system vk_start_velkor "$demo" "$@"
  "$find" >/dev/null
  # shellcheck disable=SC2154 # the caller's shot command and its format
  vk_shoot_for 7 "$route-start" "$shot_format" "${shot[@]}"
  vk_expect_sound_with_picture "$route, at the start" "$route-start"
  while [ "$(wc -l <"$work/clicks")" -lt 60 ]; do sleep 0.2; done
  stress-ng --cpu 2 --timeout 9 >/dev/null 2>&1 &
  vk_pids+=($!)
  vk_shoot_for 7 "$route-minute" "$shot_format" "${shot[@]}"
  vk_expect_sound_with_picture "$route, after a minute with both cores busy" "$route-minute"
  kill -TERM "$vk_pid"
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$route: SIGTERM: exit $vk_status, not 0"
}
