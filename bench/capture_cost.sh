#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What velkor-capture costs beside its work. Video: a capture of FRAMES frames with the music
# (H.264 at 800 x 600 and at --fit 2160p, the encoder held to 2 and to 4 cores with taskset) against
# ffmpeg alone encoding the same frames and sound from files with the very arguments the capture
# gave it (recorded by a wrapper on the PATH, its inputs then pointed at the files); the runs
# interleave and the best of ROUNDS counts. Prints both times, their ratio, and how many times
# faster than the music each goes. Then --png and --hash over FRAMES frames at 1, 2 and 4 jobs,
# as speed-ups over one job.
# The raw frames take FRAMES x 1.9 MB at 800 x 600 and FRAMES x 33 MB at 2160p in the temporary
# folder (and should fit the page cache): SIZES picks the sizes.
# Usage: bench/capture_cost.sh [BUILD_DIR [FRAMES [ROUNDS [SIZES]]]]
#        (BUILD_DIR: build-test; 150; 3; "800x600 2160p"; "" leaves the video out)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
frames=${2:-150}
rounds=${3:-3}
read -ra sizes <<<"${4-800x600 2160p}"
vk_require ffmpeg taskset
music=$root/assets/tune1_g.mp3
from=1000 to=$((1000 + frames - 1))
cores=$(nproc)

# A wrapper that notes the arguments it is given, one a line, and runs the real ffmpeg.
mkdir "$work/bin"
printf '#!/bin/sh\ncase "$*" in *-encoders*) ;; *) printf "%%s\\n" "$@" >%q ;; esac\nexec %q "$@"\n' \
  "$work/arguments" "$(command -v ffmpeg)" >"$work/bin/ffmpeg"
chmod +x "$work/bin/ffmpeg"

seconds() { local start=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || fail "$* failed"; echo "$EPOCHREALTIME - $start" | bc; }
best() { printf '%s\n' "$@" | sort -g | head -n 1; }

"$capture" --music "$music" --from "$from" --to "$to" --wav "$work/span.wav" 2>/dev/null
ffmpeg -nostdin -v error -i "$work/span.wav" -f s16le "$work/span.pcm"
echo "video: $frames frames (from $from) with the music; times are the best of $rounds"
for fit in "${sizes[@]}"; do
  size=(); [ "$fit" = 800x600 ] || size=(--fit "$fit")
  # The frames as ffmpeg is given them, in a file.
  "$capture" --music "$music" --from "$from" --to "$to" --video "$work/frames.mkv" --lossless "${size[@]}" 2>/dev/null
  ffmpeg -nostdin -v error -i "$work/frames.mkv" -map 0:v -f rawvideo -pix_fmt bgr0 "$work/frames.raw" -y
  rm "$work/frames.mkv"
  for use in 2 4; do
    [ "$cores" -ge "$use" ] || { echo "  $fit on $use cores: skipped ($cores cores here)"; continue; }
    pin=(taskset -c "0-$((use - 1))")
    captured=() alone=()
    for ((round = 0; round < rounds; round++)); do
      captured+=("$(seconds env PATH="$work/bin:$PATH" "${pin[@]}" "$capture" --music "$music" --from "$from" \
        --to "$to" --video "$work/out.mp4" --force --quiet "${size[@]}")")
      mapfile -t arguments <"$work/arguments"
      for i in "${!arguments[@]}"; do
        case ${arguments[i]} in
          pipe:0) arguments[i]=$work/frames.raw ;;
          pipe:3) arguments[i]=$work/span.pcm ;;
          *velkor-partial) arguments[i]=$work/alone.mp4 ;;
        esac
      done
      alone+=("$(seconds "${pin[@]}" ffmpeg -nostdin "${arguments[@]}")")
    done
    c=$(best "${captured[@]}") a=$(best "${alone[@]}")
    printf '  %-8s on %d cores: capture %6.2f s, ffmpeg alone %6.2f s, ratio %.3f; %.2fx and %.2fx the music\n' \
      "$fit" "$use" "$c" "$a" "$(echo "$c / $a" | bc -l)" "$(echo "$frames / 60 / $c" | bc -l)" \
      "$(echo "$frames / 60 / $a" | bc -l)"
  done
  rm -f "$work/frames.raw"
done

echo "png and hash: $frames frames; speed-up over one job (best of $rounds)"
for output in png hash; do
  line="  --$output:"
  one=""
  for jobs in 1 2 4; do
    [ "$cores" -ge "$jobs" ] || { line+=" $jobs jobs skipped"; continue; }
    times=()
    for ((round = 0; round < rounds; round++)); do
      rm -rf "$work/png"
      case $output in
        png) times+=("$(seconds "$capture" --from "$from" --to "$to" --length-ms 122000 --png "$work/png" --jobs "$jobs")") ;;
        hash) times+=("$(seconds "$capture" --from "$from" --to "$to" --length-ms 122000 --hash --jobs "$jobs")") ;;
      esac
    done
    t=$(best "${times[@]}")
    [ -n "$one" ] || one=$t
    line+=$(printf ' %d jobs %.2f s (%.2fx)' "$jobs" "$t" "$(echo "$one / $t" | bc -l)")
  done
  echo "$line"
done
