#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reliability, group 2: sound. The music through a private PulseAudio server's null sink, recorded
# and compared sample by sample with the decoded file; and ALSA without a sound card, where the
# music plays in silence. Each case ends by itself when the music does.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop openbox mpg123
rel_start 2 sound
vk_start_xvfb 24
vk_start_openbox

# pulseaudio_case DEMO LENGTH: the music through a PulseAudio null sink, recorded from its monitor.
pulseaudio_case() {
  local demo=$1 length=$2
  mpg123 -q -s "$demo/tune1_g.mp3" >"$work/reference.raw"
  local before=${#vk_pids[@]}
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
  read -r compared missed _ <<<"$result"
  ended_on_time "$took" "$length" device || fail "PulseAudio: ended $took ms after the answer, music $length ms"
  rel_row 2.1 "PulseAudio null sink: recorded = decoded file, sample-exact ($compared ms compared, first $missed ms not seen by the monitor), silence before and after" \
    "$vk_status" "$took ms after No ($length ms of music)"
  # PulseAudio and its recorder go; the group's X server stays for the next case.
  vk_stop_since "$before"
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
  vk_make_tune --noise "$demo/tune1_g.mp3" 2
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

group_sound
rel_finish
