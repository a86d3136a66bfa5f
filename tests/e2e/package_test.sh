#!/usr/bin/env bash
# The packages that scripts/package writes to dist/, as a Debian desktop meets them: both pass
# lintian without an error or a warning, and their desktop entry and AppStream metadata pass
# desktop-file-validate and appstreamcli. The amd64 one installs with apt; started the way its menu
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

for deb in "${debs[@]}"; do
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 ||
    fail "lintian on $(basename "$deb"): $(cat "$work/lintian")"
  echo "ok   lintian: $(basename "$deb") has no error or warning ($(grep -c . "$work/lintian") lines of notes)"
done
mkdir "$work/files"
dpkg-deb -x "${debs[0]}" "$work/files"
desktop-file-validate "$work/files/usr/share/applications/net.nubo.velkor.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$work/files/usr/share/metainfo/net.nubo.velkor.metainfo.xml" >"$work/appstream" 2>&1 ||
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
tune_ms=$(($("$tool" decode "$tune" | wc -c) * 1000 / (4 * 44100)))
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
vk_frame_of "$work/shot.rgb" 1 $((($(vk_now_ns) - started) * 60 / 1000000000 + 120)) "$tune_ms" >/dev/null ||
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
LC_ALL=C /usr/games/velkor-capture --from 1 --to 3000 --length-ms 150000 --hash 2>/dev/null |
  cmp -s - "$VELKOR_SOURCE/tests/data/cycle_hashes_150000ms.txt" || fail "the installed capture tool draws other frames"
echo "ok   the installed velkor-capture draws the 3000 frames of the cycle equal to the stored hashes"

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
