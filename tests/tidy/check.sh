#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The machine's checks of the code's tidiness, over the C++ and shell sources of a tree:
#   - format: every C++ file (the web core's too) is as clang-format (.clang-format) writes it;
#   - clang-tidy: no finding of the checks in .clang-tidy (with BUILD_DIR's compile_commands.json,
#     or, where there is none, the plain C++20 flags);
#   - shellcheck: no finding in any bash script.
# Prints each finding; exit 0 when there is none, 1 otherwise. With --expect-findings the other way
# round, on a small tree made here with ROOT's settings that breaks each rule once (it is made
# afresh rather than kept, so that the project holds no file that breaks its own rules): each check
# is known to fail.
# Usage: tests/tidy/check.sh [--expect-findings] format|clang-tidy|shellcheck ROOT [BUILD_DIR]
set -uo pipefail
expect=""
if [ "${1:-}" = --expect-findings ]; then expect=1; shift; fi
mode=${1:?usage: check.sh [--expect-findings] format|clang-tidy|shellcheck ROOT [BUILD_DIR]}
root=$(cd "${2:?ROOT}" && pwd)
build=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -n "$expect" ]; then
  cp "$root/.clang-format" "$root/.clang-tidy" "$root/.shellcheckrc" "$scratch/"
  printf 'int   Unformatted( int X ){return X;}\n' >"$scratch/unformatted.cpp"
  # A literal that ends at its first zero byte: clang-tidy's bugprone checks see it.
  printf '#include <string>\n\nstd::string Header() { return "RIFF\\x00\\x00WAVE"; }\n' >"$scratch/fault.cpp"
  # A path with a space would split in two.
  # shellcheck disable=SC2016 # the script's text, written as it stands
  printf '#!/usr/bin/env bash\nfile=$1\nrm $file\n' >"$scratch/unquoted.sh"
  root=$scratch build=""
fi
cd "$root" || exit 2
declare -A tool=([format]=clang-format [clang-tidy]=run-clang-tidy [shellcheck]=shellcheck)
if [ -n "${tool[$mode]:-}" ] && ! command -v "${tool[$mode]}" >/dev/null; then
  echo "SKIP: ${tool[$mode]} is not installed (scripts/setup test installs it)"
  exit 77
fi

# The tree's own files: tracked or new, never build trees or installed modules.
files() {
  { git ls-files --cached --others --exclude-standard 2>/dev/null || find . -type f | sed 's|^\./||'; } |
    grep -v -e '^build' -e '/node_modules/' | sort -u
}
cpp_files() { files | grep -E '\.(cpp|h)$'; }
shell_files() {
  files | while read -r file; do
    [ -f "$file" ] || continue
    case $file in *.sh) echo "$file" ;; *) head -n 1 "$file" | grep -q '^#!.*bash' && echo "$file" ;; esac
  done
}

findings="$scratch/findings"
case $mode in
  format)
    cpp_files | xargs clang-format --dry-run 2>&1 | grep -E 'warning|error' >"$findings" ;;
  clang-tidy)
    # Not the web page's core: it needs emscripten's headers.
    mapfile -t sources < <(cpp_files | grep '\.cpp$' | grep -v '^web/')
    if [ -n "$build" ] && [ -f "$build/compile_commands.json" ]; then
      run-clang-tidy -p "$build" -j "$(nproc)" -quiet "${sources[@]/#/$root/}" 2>/dev/null |
        grep -E '(warning|error):' | sort -u >"$findings"
    else
      for source in "${sources[@]}"; do clang-tidy --quiet "$source" -- -std=c++20 -I"$root" 2>/dev/null; done |
        grep -E '(warning|error):' | sort -u >"$findings"
    fi ;;
  shellcheck)
    shell_files | xargs shellcheck -x -f gcc >"$findings" 2>&1 ;;
  *) echo "unknown check: $mode" >&2; exit 2 ;;
esac

count=$(grep -c . "$findings")
sed 's/\x1b\[[0-9;]*m//g' "$findings"
if [ -n "$expect" ]; then
  [ "$count" -gt 0 ] || { echo "FAIL: $mode found nothing in a tree that breaks its rules" >&2; exit 1; }
  echo "ok   $mode finds the $count broken place(s) of the fixture"
  exit 0
fi
[ "$count" -eq 0 ] || { echo "FAIL: $mode: $count finding(s)" >&2; exit 1; }
echo "ok   $mode: no finding"
