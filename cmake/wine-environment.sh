# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# The environment every Windows program of ours runs in under Wine: a prefix of the caller's own,
# made on first use without asking anything (no Mono, no Gecko), and Wine's own messages off.
# Sourced by the build tree's wine-run, the tests under Wine and the frame-cost benchmark:
#   . cmake/wine-environment.sh && velkor_wine_environment PREFIX
velkor_wine_environment() {
  export WINEPREFIX="$1" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64
}
