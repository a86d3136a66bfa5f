#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build under Wine, windowed, as a person meets it: the question as a message box
# (Cancel, and closing it, end with 0); No shows the demo's exact frames in an 800 x 600 window;
# Escape and the window's close request end with 0; a missing and a damaged tune give the Linux
# messages in boxes and exit code 1; with a German locale the countdown shows a decimal comma;
# and velkor.exe starts from the unpacked zip. After every run nothing of it is left running.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wine.sh
source "$(dirname "$0")/wine.sh"
vk_require_desktop openbox wmctrl unzip x86_64-w64-mingw32-objdump
vk_use_wine

demo="$work/demo"
mkdir -p "$demo"
length=30000
vk_make_tune "$demo/tune1_g.mp3" 30
vk_start_xvfb 24
vk_start_openbox

answer_no() {
  vk_start_velkor "$1"
  vk_wine_answer "$(vk_wine_box "Velkor by Nubo")" No
  started=$vk_clicked_ns
  window=$(vk_wine_window)
}

# expect_end WHAT EXIT DIR: the program ends with EXIT and leaves nothing behind.
expect_end() {
  vk_wait_exit 20
  [ "$vk_status" -eq "$2" ] || fail "$1: exit $vk_status, not $2"
  vk_wine_ended "$3" "$(ls -A "$3")"
}

# Cancel: exit 0, and no window of the demo ever shows.
vk_start_velkor "$demo"
vk_wine_answer "$(vk_wine_box "Velkor by Nubo")" Cancel
expect_end Cancel 0 "$demo"
echo "ok   the question is a message box; Cancel ends with 0"

# No: what the window shows is a frame that velkor-capture renders.
answer_no "$demo"
sleep 2
vk_screenshot "$window" "$work/shot.rgb"
found=$(vk_frame_of "$work/shot.rgb" 1 "$(vk_frames_due "$started")" $length) ||
  fail "the window shows no frame of the demo"
[ "${found% *}" -gt 1 ] || fail "the window shows frame ${found% *}"
vk_wine_key "$window" space a
sleep 0.3
kill -0 "$vk_pid" || fail "a key other than Escape ended the demo"
vk_wine_key "$window" Escape
expect_end Escape 0 "$demo"
echo "ok   No: the 800 x 600 window shows frame ${found% *}, exact; Escape ends with 0"

answer_no "$demo"
wmctrl -c 'Velkor by Nubo'
expect_end "close request" 0 "$demo"
echo "ok   the window's close request ends with 0"

# The decimal separator of the user's regional settings: a comma in German. The countdown of a
# 30 s tune shows "29,9" or so; the screenshot must be a frame drawn with a comma.
VK_WRAP="env LC_ALL=de_DE.UTF-8" answer_no "$demo"
sleep 2
vk_screenshot "$window" "$work/comma.rgb"
vk_wine_key "$window" Escape
expect_end "German locale" 0 "$demo"
# The capture tool draws the same frames with the comma of a German locale of glibc's, compiled here.
mkdir -p "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null || true
[ -d "$work/locales/de_DE.UTF-8" ] || fail "cannot compile a German locale for the capture tool"
# (The shell's own warning that it has no such locale is not of interest.)
found=$({ LOCPATH="$work/locales" LC_ALL=de_DE.UTF-8 vk_frame_of "$work/comma.rgb" 1 600 $length; } 2>/dev/null) ||
  fail "German locale: the window shows no frame with a decimal comma"
echo "ok   with a German locale the countdown shows a decimal comma"

# music_refused WHAT DIR MESSAGE: the start ends with MESSAGE in a box titled "velkor" (the Linux
# text, also on stderr), exit code 1 after OK, nothing left behind.
music_refused() {
  local what=$1 dir=$2 message=$3 box
  vk_start_velkor "$dir"
  box=$(vk_wine_box velkor)
  grep -qF -- "velkor: $message" "$work/stderr" || fail "$what: stderr lacks \"$message\""
  vk_wine_key "$box" Return
  expect_end "$what" 1 "$dir"
  echo "ok   $what: \"$message\" in a box, exit 1 after OK"
}
mkdir -p "$work/missing" "$work/damaged"
music_refused "no tune1_g.mp3" "$work/missing" "I can't find my music :("
printf 'This is a text file, not music.\n%.0s' {1..200} >"$work/damaged/tune1_g.mp3"
music_refused "a text file as tune1_g.mp3" "$work/damaged" 'cannot play the music file "tune1_g.mp3": no MPEG audio found in the file'

# The zip, unpacked: its files, and velkor.exe starts from its folder.
version=$(sed -n 's/^project(velkor VERSION \([0-9.]*\).*/\1/p' "$VELKOR_SOURCE/CMakeLists.txt")
zip="$windows_build/velkor-$version-windows-x86_64.zip"
[ -f "$zip" ] || fail "no $zip (the Windows build makes it)"
unzip -q "$zip" -d "$work/unzipped"
folder="$work/unzipped/velkor-$version-windows-x86_64"
listing=$(cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | sort)
[ "$(ls "$work/unzipped")" = "$(basename "$folder")" ] || fail "the zip's top holds $(ls "$work/unzipped")"
[ "$listing" = "$(sort "$windows_build/velkor-portable-files.txt")" ] || fail "the zip's folder holds $listing"
# Stripped, its debug information in the other zip, in the file its debug link names, beside it.
objdump=(x86_64-w64-mingw32-objdump)
! "${objdump[@]}" -h "$folder/velkor.exe" | grep -q '\.debug_' || fail "velkor.exe in the zip carries debug information"
unzip -q "$windows_build/velkor-$version-windows-x86_64-debug.zip" -d "$work/debug"
debug="$work/debug/$(basename "$folder")/velkor.exe.debug"
[ -f "$debug" ] || fail "the debug zip holds no $(basename "$folder")/velkor.exe.debug"
"${objdump[@]}" -h "$debug" | grep -q '\.debug_info' || fail "velkor.exe.debug holds no debug information"
"${objdump[@]}" -s -j .gnu_debuglink "$folder/velkor.exe" | grep -q 'velkor.exe.debug' ||
  fail "velkor.exe has no debug link to velkor.exe.debug"
vk_wine_program "$folder/velkor.exe"
vk_start_velkor "$folder"
vk_wine_answer "$(vk_wine_box "Velkor by Nubo")" Cancel
expect_end "velkor.exe from the zip" 0 "$folder"
echo "ok   $(basename "$zip") unpacks to $(tr '\n' ' ' <<<"$listing")(and no more); velkor.exe is stripped, linked to its debug file in the other zip, and starts from it"
echo PASS
