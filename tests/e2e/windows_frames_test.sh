#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build draws the same frames: its unit tests, cross-built with it, run under Wine,
# among them every frame of the 3000-frame cycle against the stored hashes (the x87 80-bit
# Extended, as on Linux x86-64). Also: velkor.exe is a 64-bit GUI program that needs no DLL beyond
# Windows' own, and Explorer finds its icon, version and manifest.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wine.sh
source "$(dirname "$0")/wine.sh"
vk_require file x86_64-w64-mingw32-objdump
vk_use_wine

exe="$windows_build/velkor.exe"
[[ $(file "$exe") == *"PE32+ executable (GUI) x86-64"* ]] || fail "velkor.exe is not a 64-bit GUI program: $(file "$exe")"
# Windows' own DLLs only: the system's and the C runtime that every Windows 10 and 11 has.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { name = tolower($3); sub(/\.dll$/, "", name); print name }' | sort -u)
foreign=$(grep -vxE 'advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shcore|shell32|shlwapi|user32|version|winmm' <<<"$dlls" || true)
[ -z "$foreign" ] || fail "velkor.exe needs DLLs beyond Windows' own: $foreign"
echo "ok   velkor.exe is a 64-bit GUI program; it imports only Windows' own DLLs ($(tr '\n' ' ' <<<"$dlls"))"
# The resource types at the top of its resource directory: 3 an icon's image, 14 the icon, 16 the
# version, 24 the manifest.
types=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/The .rsrc Resource Directory section/,$p' |
  awk '/^0[0-9a-f]*   Entry: ID:/ { print $4 }' | tr '\n' ' ')
[ "$types" = "0x000003, 0x00000e, 0x000010, 0x000018, " ] || fail "velkor.exe's resources are of the types $types, not icon, version and manifest"
echo "ok   velkor.exe carries its icon, version and manifest"

started=$SECONDS
(cd "$work" && wine "$windows_build/velkor_tests.exe" --gtest_brief=1 >"$work/tests.log" 2>&1) || {
  tail -n 40 "$work/tests.log" >&2
  fail "the unit tests fail under Wine"
}
summary=$(grep -E '^\[  PASSED  \]' "$work/tests.log") || fail "no summary from the unit tests: $(tail -3 "$work/tests.log")"
(cd "$work" && wine "$windows_build/velkor_tests.exe" --gtest_list_tests) | grep DrawsTheFramesOfTheStoredHashes >/dev/null ||
  fail "the stored frames are not among the unit tests"
wineserver -w
echo "ok   the unit tests under Wine: ${summary#\[  PASSED  \] } in $((SECONDS - started)) s, the 3000 stored frames among them"
echo PASS
