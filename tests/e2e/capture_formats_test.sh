#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The video formats as an editor or an archivist gets them, decoded back with ffmpeg: each lossless
# codec gives the captured frames exactly (at 1x and a whole scale), H.264 in 4:2:0 and 4:4:4 and
# ProRes 4444 within their PSNR bounds; the sound in every container is the music's own samples
# over the frames' span (exactly where the container's sound is lossless, by correlation for AAC),
# and --wav alone is that span as mpg123 decodes it. Bad choices are refused before any frame.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require ffmpeg ffprobe mpg123 sox lame
cd "$work"
vk_make_tune --noise tune.mp3 3
from=61 to=120

# The span in the middle of the tune, as mpg123 decodes the whole file: frame N starts at
# (N - 1) / frame rate, so the span is sample frames (from - 1) * rate / fps up to to * rate / fps.
"$capture" --music tune.mp3 --from "$from" --to "$to" --png ref1 2>/dev/null
"$capture" --music tune.mp3 --from "$from" --to "$to" --png ref2 --scale 2 2>/dev/null
"$capture" --music tune.mp3 --from "$from" --to "$to" --video probe.mkv --lossless 2>/dev/null
rate=$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of default=nw=1:nk=1 tune.mp3)
fps=$(ffprobe -v error -select_streams v -show_entries stream=r_frame_rate -of csv=p=0 probe.mkv)
fps=${fps%/1}
first=$(((from - 1) * rate / fps)) end=$((to * rate / fps))
mpg123 -q -s tune.mp3 >tune.raw
dd if=tune.raw of=span.raw iflag=skip_bytes,count_bytes skip=$((first * 4)) count=$(((end - first) * 4)) status=none
[ "$(stat -c %s span.raw)" -eq $(((end - first) * 4)) ] || fail "the tune is shorter than the span"
for scale in 1 2; do
  ffmpeg -v error -framerate "$fps" -start_number "$from" -i "ref$scale/frame_%07d.png" -f rawvideo -pix_fmt rgb24 \
    "ref$scale.rgb"
done

pictures() { ffmpeg -nostdin -v error -i "$1" -map 0:v -vsync passthrough -f rawvideo -pix_fmt rgb24 "$2" -y; }
sound() { ffmpeg -nostdin -v error -i "$1" -map 0:a -f s16le -ac 2 "$2" -y; }
audio_codec() { ffprobe -v error -select_streams a -show_entries stream=codec_name -of csv=p=0 "$1"; }

# Lossless: every pixel and every sample.
while read -r codec file scale sound_codec; do
  "$capture" --music tune.mp3 --from "$from" --to "$to" --video "$file" --codec "$codec" --scale "$scale" \
    2>"$work/stderr" || fail "--codec $codec into $file failed"
  pictures "$file" decoded.rgb
  cmp -s decoded.rgb "ref$scale.rgb" || fail "$file ($codec, ${scale}x) does not decode to the captured frames"
  [ "$(audio_codec "$file")" = "$sound_codec" ] || fail "$file has sound $(audio_codec "$file"), not $sound_codec"
  sound "$file" decoded.raw
  cmp -s decoded.raw span.raw || fail "the sound of $file is not the music's samples over the span"
done <<'EOF'
ffv1 a.mkv 1 flac
ffv1 b.mkv 2 flac
x264rgb c.mkv 1 flac
x264rgb d.mov 2 pcm_s16le
utvideo e.avi 1 pcm_s16le
utvideo f.mkv 2 flac
utvideo g.mov 1 pcm_s16le
EOF

# Lossy: the picture within its bound (the worst frame, dB); 4:4:4 keeps the colour of one-pixel
# details that 4:2:0 smears, so its bound is well above. The sound: AAC by correlation with the
# span (its encoder's delay is undone by the container, so at no lag), FLAC and PCM exactly.
frame_bytes=$((800 * 600 * 3))
while read -r codec file chroma lowest sound_codec; do
  options=(--codec "$codec")
  [ "$chroma" = - ] || options+=(--chroma "$chroma")
  "$capture" --music tune.mp3 --from "$from" --to "$to" --video "$file" "${options[@]}" 2>"$work/stderr" ||
    fail "--codec $codec into $file failed"
  pictures "$file" decoded.rgb
  read -r average worst < <("$tool" psnr decoded.rgb ref1.rgb "$frame_bytes")
  echo "$file: PSNR $average dB, worst frame $worst dB"
  awk -v w="$worst" -v l="$lowest" 'BEGIN { exit !(w >= l) }' ||
    fail "$file: PSNR $average dB, worst frame $worst dB, below $lowest dB"
  [ "$(audio_codec "$file")" = "$sound_codec" ] || fail "$file has sound $(audio_codec "$file"), not $sound_codec"
  sound "$file" decoded.raw
  if [ "$sound_codec" = aac ]; then
    read -r correlation lag < <("$tool" correlate decoded.raw span.raw 2048)
    awk -v c="$correlation" 'BEGIN { exit !(c >= 0.99) }' ||
      fail "the AAC sound of $file correlates $correlation (lag $lag) with the span"
    [ "$lag" -eq 0 ] || fail "the AAC sound of $file is $lag samples off the picture"
  else
    cmp -s decoded.raw span.raw || fail "the sound of $file is not the music's samples over the span"
  fi
done <<'EOF'
h264 h420.mp4 - 30 aac
h264 h444.mp4 444 40 aac
h264 h444.mkv 444 40 flac
h264 h420.mov - 30 aac
prores p.mov - 48 pcm_s16le
EOF

# --wav alone: the span to the sample, nothing drawn.
"$capture" --music tune.mp3 --from "$from" --to "$to" --wav span.wav 2>"$work/stderr" || fail "--wav failed"
ffmpeg -nostdin -v error -i span.wav -f s16le wav.raw
cmp -s wav.raw span.raw || fail "--wav is not mpg123's samples of frames $from to $to"
[ "$(ffprobe -v error -show_entries stream=sample_rate,channels -of csv=p=0 span.wav)" = "$rate,2" ] ||
  fail "--wav is not the music's rate in stereo"

# Refusals: exit 2, one line naming the fault, no ffmpeg started and nothing written.
printf '#!/bin/sh\ncase "$*" in *-encoders*) %s "$@" | grep -v libx264rgb; exit 0;; esac\n' "$(command -v ffmpeg)" \
  >fake-ffmpeg
printf 'touch %q\nexit 1\n' "$work/an-encode-was-started" >>fake-ffmpeg
mkdir fakebin && mv fake-ffmpeg fakebin/ffmpeg && chmod +x fakebin/ffmpeg
mkdir refused && cd refused
while IFS='|' read -r message arguments; do
  read -ra words <<<"$arguments"
  status=0
  PATH="$work/fakebin:$PATH" "$capture" --music ../tune.mp3 --from "$from" --to "$to" "${words[@]}" \
    >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq 2 ] || fail "$arguments: exit $status, not 2"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$arguments: more than one line: $(cat "$work/stderr")"
  grep -qF -- "$message" "$work/stderr" || fail "$arguments: not \"$message\""
  [ -z "$(ls -A)" ] || fail "$arguments: left $(ls -A)"
  [ ! -e "$work/an-encode-was-started" ] || fail "$arguments: an encoder was started"
done <<'EOF'
this ffmpeg has no encoder libx264rgb|--video x.mkv --codec x264rgb
ProRes 4444 goes in a .mov file|--video x.mp4 --codec prores
lossless RGB H.264 goes in a .mkv or .mov file|--video x.mp4 --codec x264rgb
FFV1 goes in a .mkv file|--video x.mov --lossless
H.264 goes in a .mp4, .mkv or .mov file|--video x.webm
unknown codec for --codec: 'vp9'|--video x.mkv --codec vp9
--chroma 444 applies to --codec h264|--video x.mkv --codec ffv1 --chroma 444
--lossless is --codec ffv1|--video x.mkv --lossless --codec utvideo
--wav goes alone or beside --png|--video x.mkv --wav x.wav
bad chroma for --chroma|--video x.mp4 --chroma 422
EOF
echo "capture formats: all cases passed"
