#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the demo from wherever it is called, as an installed program starts: with the
# tune1_g.mp3 of the current folder, as the program always has, or else in this folder, with the
# tune that came with it; its options are the program's.
here=$(dirname "$(readlink -f "$0")")
if [ ! -f tune1_g.mp3 ]; then
  cd "$here" || exit 1
fi
exec "$here/velkor" "$@"
