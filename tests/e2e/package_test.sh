#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages that scripts/package writes to dist/, as a Debian desktop meets them: both binary
# packages and the source package pass lintian without an error or a warning; each states the
# release of CMakeLists.txt (its version, change log, manual pages and AppStream release) and the
# MIT licence (the machine-readable copyright file, whose text is LICENSE's, and the metadata's
# project licence); their desktop entry and AppStream metadata pass desktop-file-validate and
# appstreamcli. The amd64 one installs with apt; started the way its menu
# entry starts it (its Exec line, from the home folder) it asks "Fullscreen?", plays frames of the
# demo with its own tune after No, and ends on Escape; typed as `velkor` in a folder with a tune of
# its own it plays that one; its capture tool draws the stored cycle. `apt-get purge` then leaves
# no file of it behind. Installing needs root: elsewhere only the checks of the files run, and the
# script reports itself skipped.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
vk_require lintian desktop-file-validate appstreamcli dpkg-deb
dist="$VELKOR_SOURCE/dist"
mapfile -t debs < <(find "$dist" -maxdepth 1 -name 'velkor_*.deb' 2>/dev/null | sort)
[ ${#debs[@]} -gt 0 ] || vk_skip "no packages in $dist (scripts/package writes them)"
for arch in amd64 arm64; do
  compgen -G "$dist/velkor_*_$arch.deb" >/dev/null || fail "no $arch package in $dist"
done
dsc=$(compgen -G "$dist/velkor_*.dsc") || fail "no source package in $dist"

for package in "${debs[@]}" "$dsc"; do
  lintian --fail-on error,warning --tag-display-limit 0 "$package" >"$work/lintian" 2>&1 ||
    fail "lintian on $(basename "$package"): $(cat "$work/lintian")"
  echo "ok   lintian: $(basename "$package") has no error or warning ($(grep -c . "$work/lintian") lines of notes)"
done

# The release is set in CMakeLists.txt alone; every place a package states it must follow.
version=$(sed -n 's/^project(velkor VERSION \([0-9.]*\) .*/\1/p' "$VELKOR_SOURCE/CMakeLists.txt")
day=$(sed -n 's/^set(VELKOR_RELEASE_DATE \([0-9-]*\))$/\1/p' "$VELKOR_SOURCE/CMakeLists.txt")
[[ -n $version && -n $day ]] || fail "no version or release day found in CMakeLists.txt"
# The licence's text as LICENSE has it, from its permission notice on.
sed -n '/^Permission/,$p' "$VELKOR_SOURCE/LICENSE" >"$work/mit"
for deb in "${debs[@]}"; do
  name=$(basename "$deb")
  files="$work/files-${name%.deb}"
  mkdir "$files"
  dpkg-deb -x "$deb" "$files"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$name is version $(dpkg-deb -f "$deb" Version), not $version"
  changelog=$(zcat "$files/usr/share/doc/velkor/changelog.gz")
  [[ $(head -n 1 <<<"$changelog") == "velkor ($version) "* ]] ||
    fail "$name: the change log's newest entry is not $version: $(head -n 1 <<<"$changelog")"
  trailer=$(grep -m 1 '^ -- ' <<<"$changelog")
  [ "$(LC_ALL=C date -u -d "${trailer##*>  }" +%F)" = "$day" ] || fail "$name: the change log's newest entry is not of $day: $trailer"
  for page in velkor velkor-capture; do
    header=$(zcat "$files/usr/share/man/man6/$page.6.gz" | grep -m 1 "^\.TH ")
    [ "$header" = ".TH ${page^^} 6 $day \"Velkor by Nubo $version\" \"Games Manual\"" ] ||
      fail "$name: the manual page $page(6) states another release: $header"
  done
  metainfo="$files/usr/share/metainfo/net.nubo.velkor.metainfo.xml"
  grep -qF "<release version=\"$version\" date=\"$day\"/>" "$metainfo" || fail "$name: the AppStream release is not $version of $day"
  grep -qF '<project_license>MIT</project_license>' "$metainfo" || fail "$name: the AppStream metadata names no MIT licence"

  # The copyright file in Debian's machine-readable format: every file under MIT, and the licence's
  # text is LICENSE's (indented, blank lines as " .").
  copyright="$files/usr/share/doc/velkor/copyright"
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$name: the copyright file is not in the machine-readable format"
  awk -v RS= '/(^|\n)Files: \*\n/ && /\nLicense: MIT(\n|$)/ { found = 1 } END { exit !found }' "$copyright" ||
    fail "$name: the copyright file does not name MIT for all files (Files: *)"
  awk -v RS= '/^License: MIT\n/' "$copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' | cmp -s - "$work/mit" ||
    fail "$name: the copyright file's MIT text is not LICENSE's"
done
echo "ok   both packages state $version of $day (version, change log, manual pages, AppStream) and MIT for every file"
files=$(compgen -G "$work/files-velkor_*_amd64")
desktop-file-validate "$files/usr/share/applications/net.nubo.velkor.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$files/usr/share/metainfo/net.nubo.velkor.metainfo.xml" >"$work/appstream" 2>&1 ||
  fail "AppStream: $(cat "$work/appstream")"
echo "ok   desktop-file-validate and appstreamcli find the desktop entry and the metadata valid"

[ "$(id -u)" -eq 0 ] || vk_skip "installing the package needs root"
vk_require apt-get
if dpkg -s velkor >/dev/null 2>&1; then fail "velkor is installed already: the test would remove it"; fi
vk_require_desktop
amd64=$(compgen -G "$dist/velkor_*_amd64.deb")
purged=""
# However the test ends, the package goes again.
trap 'status=$?; [ -n "$purged" ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velkor >/dev/null 2>&1; vk_cleanup; exit $status' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$amd64" >"$work/apt" 2>&1 || fail "apt could not install it: $(tail -5 "$work/apt")"
dpkg -L velkor | sort >"$work/installed"
echo "ok   apt installs $(basename "$amd64"): $(grep -c . "$work/installed") paths"

# The menu's way: the entry's Exec line (no field codes), from the home folder, found on the PATH.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/net.nubo.velkor.desktop)
[ "$command" = velkor ] || fail "the menu entry runs '$command'"
tune=/usr/share/games/velkor/tune1_g.mp3
cmp -s "$tune" "$VELKOR_SOURCE/assets/tune1_g.mp3" || fail "the installed tune is not the demo's"
tune_ms=$(($("$tool" decode "$tune" | wc -c) * 1000 / (4 * vk_music_rate)))
vk_start_xvfb
mkdir -p "$work/home" "$work/own"
path=/usr/local/bin:/usr/bin:/bin:/usr/games
# start_installed DIR: the installed demo started by name in DIR, as a desktop or a terminal does.
start_installed() {
  (cd "$1" && exec env PATH="$path" SDL_AUDIODRIVER=dummy "$command" 2>"$work/stderr") &
  vk_pid=$!
}
start_installed "$work/home"
vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
started=$vk_clicked_ns
window=$(vk_find_window)
sleep 2
vk_screenshot "$window" "$work/shot.rgb"
vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" "$tune_ms" >/dev/null ||
  fail "the demo started from the menu shows no frame of the demo with its own tune"
xdotool key --window "$window" Escape
vk_wait_exit 10
[ "$vk_status" -eq 0 ] || fail "the demo started from the menu ended with $vk_status, not 0"
echo "ok   started as the menu starts it: the question, frames with its own tune ($tune_ms ms), Escape ends it"

# A folder with a tune of its own: that one plays (two seconds, then the demo ends by itself).
vk_make_tune "$work/own/tune1_g.mp3" 2
start_installed "$work/own"
vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
vk_wait_exit 15
[ "$vk_status" -eq 0 ] || fail "velkor in a folder with its own tune ended with $vk_status"
took=$(((vk_exit_ns - vk_clicked_ns) / 1000000))
[ "$took" -le 4500 ] || fail "velkor in a folder with a 2-second tune played for $took ms"
echo "ok   typed in a folder with its own 2 s tune, it plays that one and ends after $took ms"

# The installed capture tool draws the cycle exactly.
LC_ALL=C /usr/games/velkor-capture --from 1 --to 3000 --length-ms 150000 --hash >"$work/frames" 2>/dev/null ||
  fail "the installed capture tool failed"
vk_expect_cycle_hashes "the installed velkor-capture" "$work/frames"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velkor >"$work/apt" 2>&1 || fail "apt-get purge failed: $(tail -5 "$work/apt")"
purged=1
if dpkg -s velkor >/dev/null 2>&1; then fail "velkor is still known to dpkg after the purge"; fi
left=()
while read -r path; do
  # Folders that other packages share (/usr, /usr/share/man/man6, ...) stay, and must.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ $path == */velkor ]]; }; then left+=("$path"); fi
done <"$work/installed"
[ ${#left[@]} -eq 0 ] || fail "the purge left: ${left[*]}"
echo "ok   apt-get purge removes every file of it ($(grep -c . "$work/installed") paths checked)"
