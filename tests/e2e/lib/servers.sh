# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # $work, fail and the rest of the core are ../lib.sh's
# X servers for the end-to-end tests, and the window manager on them; sourced by ../lib.sh. Each
# server picks a free display itself, so tests run side by side.
#
#   vk_require_desktop [COMMAND...]   skips unless the X tools that drive the program, and COMMANDs, are here
#   vk_start_x_server COMMAND...      starts an X server that reports its display on fd 3; exports DISPLAY
#   vk_start_xvfb [DEPTH] [SIZE]      Xvfb on a free display, 1024x768 unless SIZE (24-bit unless DEPTH); exports DISPLAY
#   vk_start_xorg_dummy [CONF]        Xorg with the dummy driver: real mode switches (skips unless root)
#   vk_start_openbox                  a window manager (focus, close requests), once it manages windows
#   vk_screen_size                    the display's current mode, as 1024x768

vk_require_desktop() { vk_require Xvfb xdpyinfo xdotool xwininfo xprop xwd xrandr convert sox lame "$@"; }

vk_start_x_server() {
  local fifo="$work/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  "$@" 3>"$fifo" >"$work/xserver.log" 2>&1 &
  vk_pids+=($!)
  local number
  number=$(timeout 20 head -n 1 "$fifo") || fail "the X server did not start: $(tail -5 "$work/xserver.log")"
  export DISPLAY=":$number"
  vk_wait_for 10 xdpyinfo || fail "display $DISPLAY does not answer"
}

vk_start_xvfb() {
  local depth=${1:-24} size=${2:-1024x768}
  # -noreset: a server that resets when its last client leaves refuses connections for a moment.
  vk_start_x_server Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset
}

vk_start_xorg_dummy() {
  local config=${1:-$VELKOR_SOURCE/tests/e2e/xorg-dummy.conf}
  [ "$(id -u)" -eq 0 ] || vk_skip "Xorg with the dummy driver needs root"
  vk_require Xorg
  [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || vk_skip "the dummy video driver is not installed (xserver-xorg-video-dummy)"
  vk_start_x_server Xorg -displayfd 3 -config "$config" -noreset -nolisten tcp -logfile "$work/xorg.log"
}

# openbox names itself on the root window before it manages windows, and a window mapped in between
# is never shown: it runs its --startup command once it manages them, and that is what is waited for.
vk_start_openbox() {
  rm -f "$work/openbox.ready"
  openbox --sm-disable --startup "touch $work/openbox.ready" >"$work/openbox.log" 2>&1 &
  vk_pids+=($!)
  vk_wait_for 30 test -e "$work/openbox.ready" ||
    fail "openbox did not start on $DISPLAY: $(tail -3 "$work/openbox.log"); X server: $(tail -3 "$work/xserver.log")"
}

vk_screen_size() { xrandr --current | awk '/current/ { sub(",", "", $10); print $8 "x" $10; exit }'; }
