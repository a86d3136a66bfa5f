# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the benchmarks that drive the program share, sourced at their top: the source tree ($root),
# the build tree (their first argument, else build-test) and the end-to-end tests' helpers
# (tests/e2e/lib.sh), with their temporary folder ($work) that goes at the end.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELKOR_BUILD=$(cd "${1:-$root/build-test}" && pwd) || exit 1
export VELKOR_BUILD VELKOR_SOURCE=$root
export VELKOR_E2E_TOOL=${VELKOR_E2E_TOOL:-$VELKOR_BUILD/velkor-e2e-tool}
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
