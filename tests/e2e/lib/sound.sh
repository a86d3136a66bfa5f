# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, fail and the rest are ../lib.sh's
# Sound for the end-to-end tests: music files made to an exact length, and a PulseAudio server of
# the test's own whose null sink can be recorded. Sourced by ../lib.sh.
#
#   vk_make_tune [--noise] [--bare] [--wav] FILE SECONDS   music of exactly that length (sox + lame)
#   vk_make_demo               $demo, a folder with 30 s of music; $length, its length in ms
#   vk_start_pulseaudio SINK   a private PulseAudio server with a null sink SINK (SINK.monitor records)

# An MP3 of a 440 Hz tone; --noise: pink noise (no stretch repeats); --bare: no encoder's info frame
# (copies in a row are one longer file); --wav: the WAV itself, not encoded (not music the player
# can open).
vk_make_tune() {
  local synth=(sine 440) encode=(-b 128) wav=""
  while [[ $1 == --* ]]; do
    case $1 in
      --noise) synth=(pinknoise) ;;
      --bare) encode+=(-t) ;;
      --wav) wav=1 ;;
      *) fail "vk_make_tune: unknown option $1" ;;
    esac
    shift
  done
  local file=$1 seconds=$2
  sox -n -r "$vk_music_rate" -c 2 -b 16 "$work/tune.wav" synth "$seconds" "${synth[@]}" gain -6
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
