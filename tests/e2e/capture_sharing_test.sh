#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The capture tool for sharing: a seek draws the same frames as a full run, and scaled pictures
# and videos hold exact N x N blocks of the captured pixels (checked against ImageMagick's own
# nearest-neighbour scaling, an independent implementation).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require ffmpeg ffprobe convert identify sox lame
rgb() { convert "$1" -depth 8 "rgb:$2"; }

# Seeks land on the stored hashes of the cycle, at the start and across the cycle's end.
for range in "2 3" "601 602" "2999 3000"; do
  read -r from to <<<"$range"
  LC_ALL=C "$capture" --from "$from" --to "$to" --length-ms 150000 --hash 2>/dev/null >"$work/seek"
  vk_expect_cycle_hashes "a seek to frame $from" "$work/seek" "$from" "$to"
done
# Past the cycle: a seek to 7001 equals the frames of a run that drew everything from 6990 on,
# which itself seeks; both must agree with each other wherever the seek starts.
a=$("$capture" --from 6990 --to 7002 --length-ms 150000 --hash 2>/dev/null | tail -n 2)
b=$("$capture" --from 7001 --to 7002 --length-ms 150000 --hash 2>/dev/null)
[ "$a" = "$b" ] || fail "frames 7001..7002 depend on where the capture started"

# PNGs: scale 3 is ImageMagick's 300% point sampling of the unscaled frame; --fit 1440p is scale 2
# centred on black in 2560 x 1440.
"$capture" --from 90 --to 90 --length-ms 150000 --png "$work/x1" 2>/dev/null
"$capture" --from 90 --to 90 --length-ms 150000 --png "$work/x3" --scale 3 2>/dev/null
"$capture" --from 90 --to 90 --length-ms 150000 --png "$work/fit" --fit 1440p 2>/dev/null
[ "$(identify -format '%w %h' "$work/x3/frame_0000090.png")" = "2400 1800" ] || fail "scale 3 is not 2400x1800"
[ "$(identify -format '%w %h' "$work/fit/frame_0000090.png")" = "2560 1440" ] || fail "1440p is not 2560x1440"
convert "$work/x1/frame_0000090.png" -sample 300% -depth 8 "rgb:$work/expected3.rgb"
rgb "$work/x3/frame_0000090.png" "$work/x3.rgb"
cmp -s "$work/expected3.rgb" "$work/x3.rgb" || fail "scale 3 is not exact 3 x 3 blocks of the frame"
convert "$work/x1/frame_0000090.png" -sample 200% -background black -gravity center -extent 2560x1440 \
  -depth 8 "rgb:$work/expected_fit.rgb"
rgb "$work/fit/frame_0000090.png" "$work/fit.rgb"
cmp -s "$work/expected_fit.rgb" "$work/fit.rgb" || fail "--fit 1440p is not the 2x frame centred on black"

# Video: lossless at scale 2 decodes back to exact 2 x 2 blocks of the captured frames (first and
# last of the range); a 1080p H.264 export has the size and the music that video sites expect.
vk_make_tune "$work/tune.mp3" 2
"$capture" --music "$work/tune.mp3" --from 61 --to 90 --video "$work/x2.mkv" --lossless --scale 2 2>"$work/log" ||
  fail "lossless export failed: $(cat "$work/log")"
"$capture" --length-ms 2000 --from 61 --to 90 --png "$work/frames" 2>/dev/null
for frame in 61 90; do
  ffmpeg -nostdin -y -v error -i "$work/x2.mkv" -vf "select=eq(n\\,$((frame - 61)))" -frames:v 1 -f rawvideo -pix_fmt rgb24 \
    "$work/decoded.rgb"
  convert "$work/frames/frame_00000$frame.png" -sample 200% -depth 8 "rgb:$work/expected2.rgb"
  cmp -s "$work/expected2.rgb" "$work/decoded.rgb" || fail "frame $frame of the 2x lossless video is not exact"
done
"$capture" --music "$work/tune.mp3" --video "$work/site.mp4" --fit 1080p 2>"$work/log" ||
  fail "1080p export failed: $(cat "$work/log")"
streams=$(ffprobe -v error -show_entries stream=codec_type,width,height,pix_fmt -of csv=p=0 "$work/site.mp4" | sort | tr '\n' ' ')
[ "$streams" = "audio video,1920,1080,yuv420p " ] ||
  fail "unexpected streams in the 1080p video: $streams"
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 "$work/site.mp4")
[ "$frames" = 121 ] || fail "the 1080p video of 2 s of music has $frames frames, not 121"
echo "capture sharing: all cases passed"
