#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Video export as a user runs it: a short demo with its music, exported losslessly, checked with
# ffprobe and decoded back frame by frame against the PNG capture; then every refusal and failure
# path, each with its message and exit code and no file left behind.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require ffmpeg ffprobe sox lame convert
# Exports land in videos/; the logs and broken inputs stay outside, so a failed export's leftovers show.
mkdir "$work/videos"
cd "$work/videos"

vk_make_tune tune.mp3 3

# 3.000 s of music: frame 181 is the first whose position reaches the length.
"$capture" --video demo.mkv --music tune.mp3 --lossless 2>"$work/stderr" || fail "export failed"
grep -q 'rendered 181 frames (181 written)' "$work/stderr" || fail "no summary line for 181 frames"
probe() { ffprobe -v error -select_streams "$1" -count_frames -show_entries "stream=$2" -of csv=p=0 demo.mkv; }
[ "$(probe v r_frame_rate)" = "60/1" ] || fail "frame rate $(probe v r_frame_rate)"
[ "$(probe v nb_read_frames)" = "181" ] || fail "frames $(probe v nb_read_frames)"
codec=$(ffprobe -v error -select_streams a -show_entries stream=codec_name -of csv=p=0 demo.mkv)
[ "$codec" = "flac" ] || fail "audio stream: $codec"
samples=$(ffmpeg -v error -i demo.mkv -map 0:a -f s16le -ac 2 - | wc -c)
{ [ $((samples / 4)) -ge 132000 ] && [ $((samples / 4)) -le 133100 ]; } || fail "audio has $((samples / 4)) samples, not ~132300"

# Decoded frames equal the PNG capture of the same frames, pixel for pixel.
"$capture" --from 1 --to 181 --length-ms 3000 --png "$work/png" 2>/dev/null
for frame in 1 90 181; do
  ffmpeg -v error -i demo.mkv -vf "select=eq(n\,$((frame - 1)))" -vframes 1 -f rawvideo -pix_fmt rgb24 "$work/decoded.rgb" -y
  convert "$work/png/frame_$(printf %07d "$frame").png" -depth 8 "rgb:$work/captured.rgb"
  cmp -s "$work/decoded.rgb" "$work/captured.rgb" || fail "frame $frame differs from its capture"
done

# A range: frames 61..120, with the audio from 1 s on.
"$capture" --video part.mp4 --music tune.mp3 --from 61 --to 120 2>/dev/null || fail "range export failed"
[ "$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 part.mp4)" = 60 ] ||
  fail "range has the wrong frame count"

# Refusals and failures: one line on stderr, the documented exit code, no file left behind.
expect_failure() {
  local code=$1; shift
  local status=0
  "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq "$code" ] || fail "$* exited $status, not $code"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$* printed more than one line"
}
printf 'not an mp3' >"$work/bad.mp3"
mkdir "$work/fakebin"
# It lists the real encoders, so that the request gets as far as encoding.
printf '#!/bin/sh\ncase "$*" in *-encoders*) exec %s "$@";; esac\necho "simulated encoder failure" >&2\nexit 1\n' \
  "$(command -v ffmpeg)" >"$work/fakebin/ffmpeg"
chmod +x "$work/fakebin/ffmpeg"
before=$(ls -A)
expect_failure 2 "$capture" --video demo.mkv --music tune.mp3 --lossless
grep -q 'exists' "$work/stderr" || fail "no refusal to overwrite"
expect_failure 2 "$capture" --video missing/demo.mp4 --music tune.mp3
expect_failure 2 env PATH=/nonexistent "$capture" --video new.mp4 --music tune.mp3
grep -q 'ffmpeg' "$work/stderr" || fail "no word about ffmpeg"
expect_failure 2 "$capture" --video new.mp4 --music "$work/bad.mp3"
grep -q 'bad.mp3' "$work/stderr" || fail "the decoder message does not name the file"
expect_failure 1 env PATH="$work/fakebin" "$capture" --video new.mp4 --music tune.mp3
grep -q 'simulated encoder failure' "$work/stderr" || fail "ffmpeg's own message is not shown"
# shellcheck disable=SC2012 # compared with the listing taken before, names only
[ "$(ls -A)" = "$before" ] || fail "a failed export changed the files: $(ls -A | tr '\n' ' ')"

# Ctrl-C: ffmpeg finishes, the partial file is removed, or kept with --keep-partial.
for keep in no yes; do
  rm -f long.mp4
  flag=(); [ $keep = yes ] && flag=(--keep-partial)
  "$capture" --video long.mp4 --from 1 --to 100000 "${flag[@]}" 2>"$work/stderr" &
  pid=$!
  sleep 2
  kill -INT $pid
  status=0; wait $pid || status=$?
  [ $status -eq 130 ] || fail "Ctrl-C exit $status"
  if vk_processes_in "$work/videos" | grep -qw ffmpeg; then fail "ffmpeg still running after Ctrl-C"; fi
  if [ $keep = yes ]; then
    [ -s long.mp4 ] || fail "--keep-partial did not keep the video"
    ffprobe -v error long.mp4 || fail "the kept partial video is not playable"
  else
    [ ! -e long.mp4 ] || fail "the partial video was not removed"
  fi
  [ -z "$(vk_partial_files .)" ] || fail "temporary file left after Ctrl-C"
done
echo "video: all cases passed"
