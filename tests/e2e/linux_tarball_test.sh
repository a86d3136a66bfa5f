#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable Linux folder that scripts/package writes (dist/velkor-VERSION-linux-x86_64.tar.gz),
# as a user of another distribution meets it: every program in it needs no symbol newer than
# GLIBC_2.31 and no library but glibc's own; unpacked in fresh Debian 11 (glibc 2.31) and Debian 13
# systems that have an X server and nothing else (no SDL, no libmpg123, no fonts: mmdebstrap's apt
# variant with Xvfb), its capture tool draws the stored cycle's frames and a far range as this
# build does, and the demo started there by velkor.sh shows its window and plays the frames of the
# folder's tune with no sound device (and says so), or of its own tune from a folder without one,
# and ends with 0 on SIGTERM. Making the
# systems and running in them needs root: elsewhere only the checks of the files run, and the
# script reports itself skipped.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require_desktop objdump
dist="$VELKOR_SOURCE/dist"
tarball=$(compgen -G "$dist/velkor-*-linux-x86_64.tar.gz" | awk 'NR == 1' | grep .) ||
  vk_skip "no portable folder in $dist (scripts/package linux writes it)"
folder=$(tar -tzf "$tarball" | awk 'NR == 1')
folder=${folder%/}
mkdir -p "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
listing="LICENSE README net.nubo.velkor.desktop tune1_g.mp3 velkor velkor-capture velkor.png velkor.sh"
held=$(find "$work/unpacked/$folder" -mindepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$held" = "$listing " ] || fail "the folder holds $held, not $listing"
echo "ok   one folder, $folder, of $listing"

# What glibc itself is made of: the only libraries a program of the folder may need.
glibc='^(libc|libm|libdl|libpthread|librt|ld-linux-x86-64)\.so\.[0-9]+$'
for file in "$work/unpacked/$folder"/*; do
  [[ "$(file -b "$file")" == ELF* ]] || continue
  newest=$(objdump -T "$file" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
  [ "$(printf '%s\nGLIBC_2.31\n' "$newest" | sort -V | tail -n 1)" = GLIBC_2.31 ] ||
    fail "$(basename "$file") needs $newest"
  others=$(objdump -p "$file" | awk '/NEEDED/ { print $2 }' | grep -Ev "$glibc" || true)
  [ -z "$others" ] || fail "$(basename "$file") needs libraries outside glibc: $others"
  echo "ok   $(basename "$file"): nothing newer than $newest, no library but glibc's"
done

[ "$(id -u)" -eq 0 ] || vk_skip "making Debian systems to run the folder in needs root"
vk_require mmdebstrap

vk_make_demo
# The frames this build draws of a far range, for the folder's to be held against.
far_from=100000 far_to=100120
"$capture" --from $far_from --to $far_to --length-ms 150000 --hash >"$work/far" 2>/dev/null
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)

# The systems' /proc is let go before their files are removed, however the script ends.
mounted=""
unmounted_then_cleaned_up() {
  local status=$?
  [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
  vk_cleanup "$status"
}
trap unmounted_then_cleaned_up EXIT
# in_system SUITE: a fresh SUITE with an X server only, the folder unpacked in it; its root in $system.
in_system() {
  system="$work/$1"
  mmdebstrap --variant=apt --include=xvfb,xauth "$1" "$system" ${mirror:+"$mirror"} >"$work/$1.log" 2>&1 ||
    fail "$1: mmdebstrap failed: $(tail -3 "$work/$1.log")"
  mount -t proc proc "$system/proc"
  mounted=$system/proc
  tar -xzf "$tarball" -C "$system/opt"
  mkdir -p "$system/root/elsewhere"
  cp -r "$demo" "$system/root/demo"
  local absent
  for absent in libSDL2-2.0.so.0 libmpg123.so.0 libfontconfig.so.1; do
    [ -z "$(find "$system/usr/lib" -name "$absent")" ] || fail "$1: the system has $absent"
  done
}
# there COMMAND...: COMMAND run in the system, in a folder without music.
there() { chroot "$system" env -i PATH=/usr/bin:/bin HOME=/root sh -c 'cd /root/elsewhere && exec "$@"' sh "$@"; }
# started_in FOLDER: velkor.sh started in FOLDER of the system, in a window, on its X server.
started_in() {
  : >"$work/stderr"
  chroot "$system" env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$DISPLAY" \
    sh -c "cd $1 && exec /opt/$folder/velkor.sh --window" 2>"$work/stderr" &
  vk_pid=$!
  vk_stamp started
  window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Velkor by Nubo$' | awk 'NR == 1' | grep .) ||
    fail "$suite: the demo's window did not appear (started in $1)"
}
ended_by_sigterm() {
  kill -TERM "$vk_pid"
  vk_wait_exit 10
  [ "$vk_status" -eq 0 ] || fail "$suite: SIGTERM: exit $vk_status, not 0"
}
display=90

for suite in bullseye trixie; do
  in_system $suite
  echo "ok   $suite: a fresh system with $(chroot "$system" ldd --version | awk 'NR == 1 { print $NF }') as its glibc, an X server and neither SDL, libmpg123 nor fontconfig"
  there "/opt/$folder/velkor-capture" --from 1 --to 3000 --length-ms 150000 --hash >"$work/cycle" 2>/dev/null ||
    fail "$suite: the capture tool failed"
  vk_expect_cycle_hashes "$suite, the folder's capture tool" "$work/cycle"
  there "/opt/$folder/velkor-capture" --from $far_from --to $far_to --length-ms 150000 --hash >"$work/far-there" 2>/dev/null
  cmp -s "$work/far" "$work/far-there" || fail "$suite: frames $far_from..$far_to differ from this build's"
  echo "ok   $suite: frames $far_from..$far_to as this build draws them"

  # Its own X server; the abstract socket of its display reaches this side's tools too.
  chroot "$system" sh -c 'mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix'
  display=$((display + 1))
  chroot "$system" Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  vk_pids+=($!)
  export DISPLAY=":$display"
  vk_wait_for 10 xdpyinfo || fail "$suite: its X server does not answer: $(tail -3 "$work/xvfb.log")"
  started_in /root/demo
  sleep 2
  vk_stamp shot
  vk_screenshot "$window" "$work/shot.rgb"
  found=$(vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started" "$shot")" "$length" 1500) ||
    fail "$suite: the window shows no frame of the demo"
  grep -q 'no audio output' "$work/stderr" || fail "$suite: nothing said of the missing sound device: $(cat "$work/stderr")"
  ended_by_sigterm
  echo "ok   $suite: velkor.sh in a folder with a tune plays its frames (frame ${found% *}) in silence; SIGTERM ends it with 0"
  started_in /root/elsewhere
  sleep 1
  kill -0 "$vk_pid" || fail "$suite: the demo ended in a folder without a tune: $(cat "$work/stderr")"
  ended_by_sigterm
  echo "ok   $suite: velkor.sh in a folder without a tune plays the folder's own"
  vk_stop_since 0
  umount "$mounted"
  mounted=""
done
echo PASS
