# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared helpers of the end-to-end scripts. Sourcing it sets `set -euo pipefail`, makes a work
# directory ($work), and on every way out ends everything started through it (by process id) and
# removes $work. Byte work (hashes, pictures, sound) is done by $tool, built with the tests.
# A script that this machine cannot run calls vk_skip: exit code 77, which ctest reports as skipped;
# ending with 77 any other way counts as a failure.
#
#   fail MESSAGE / vk_skip REASON / vk_require COMMAND...
#   vk_require_desktop [COMMAND...]   what driving the program on an X server takes, and COMMANDs
#   vk_start_xvfb [DEPTH]      Xvfb on a free display, 1024x768; exports DISPLAY
#   vk_start_xorg_dummy [CONF] Xorg with the dummy driver (real mode switches; skips unless root)
#   vk_start_openbox           a window manager: focus, close requests
#   vk_make_tune [--noise] [--bare] [--wav] FILE SECONDS   music of exactly that length (sox + lame):
#                              an MP3 of a 440 Hz tone; --noise: pink noise (no stretch repeats);
#                              --bare: no encoder's info frame (copies in a row are one longer file);
#                              --wav: the WAV itself, not encoded (not music the player can open)
#   vk_expect_cycle_hashes WHAT FILE [FROM TO]   FILE's "N hash" lines are the stored ones of the
#                              3000-frame cycle with a 150 s countdown (frames FROM..TO, all unless
#                              given; tests/data/cycle_hashes_150000ms.txt)
#   vk_start_pulseaudio SINK   a private PulseAudio server with a null sink SINK (SINK.monitor records)
#   vk_serve DIR               the web page's server on DIR, on a free port: $vk_port
#   vk_start_velkor DIR        the program in DIR, in the background: $vk_pid, stderr in $work/stderr;
#                              SDL's audio driver is $VK_AUDIO, by default "dummy" (no sound card needed;
#                              "system": SDL chooses); $VK_WRAP, if set, is a command prefix (e.g. setpriv)
#   vk_wait_exit SECONDS       waits for it; sets $vk_status and $vk_exit_ns (when it was seen to end)
#   vk_stamp VAR / vk_now_ns   the wall clock in nanoseconds
#   vk_stop_started            ends the program and every process started so far (by id), newest first
#   vk_box_ids [TITLE]         ids of the message boxes on the screen, if any (mapped or not)
#   vk_find_box [TITLE]        id of a message box (waits for it)
#   vk_box_click ID INDEX      clicks button INDEX (0-based, left to right) of a message box;
#                              $vk_clicked_ns is the moment just before the click
#   vk_find_window             id of the demo's visible window (waits for it)
#   vk_screenshot ID FILE      raw RGB bytes of a window (ID "root": the whole screen)
#   vk_screen_size             the display's current mode, as 1024x768
#   vk_no_leftovers DIR LIST   nothing of a finished run is left (processes, files, windows)
#   vk_frame_of SHOT FROM TO LENGTH [SPREAD] [D0]   which frame of the demo a screenshot shows
#   vk_sanitizer_case WHAT DIR ANSWER EXIT   one run of a sanitizer build, without a report
#   vk_expect_silent_fullscreen_end DIR WHAT / vk_expect_colour_refusal DIR WHAT   the two refusals
#                              of a display without 32-bit colour at 800 x 600
#   vk_start_sway [SIZE]       sway 1.7 headless (wlroots, pixman renderer), one output of SIZE
#                              (1920x1080 unless given), Xwayland and a keyboard; exports
#                              WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SWAYSOCK and DISPLAY (its Xwayland)
#   vk_sway_window [SIZE]      "X Y WIDTH HEIGHT TYPE FULLSCREEN" of the demo's window, as sway's
#                              tree shows it once visible (and SIZE, as 800x600, when given; waits
#                              for it); TYPE is con or floating_con
#   vk_sway_screenshot FILE [X Y W H]   raw RGB of the output (or that part), as the compositor shows it
#   vk_sway_key KEY            presses KEY on sway's keyboard (wtype), which goes to the focused window
#   vk_zenity ANSWER           a stand-in zenity (stubs/zenity) answers SDL's questions on Wayland
set -euo pipefail
# The first failure's message also goes to $work/failure (from subshells too), for a script that
# reports it.
vk_failed() {
  if [ -n "${work:-}" ] && [ ! -s "$work/failure" ]; then printf '%s\n' "$1" >"$work/failure" 2>/dev/null || true; fi
  echo "FAIL: $1" >&2
}
trap 'vk_failed "line $LINENO: $BASH_COMMAND exited $?"' ERR

velkor="$VELKOR_BUILD/velkor"
capture="$VELKOR_BUILD/velkor-capture"
tool=${VELKOR_E2E_TOOL:?"VELKOR_E2E_TOOL names velkor-e2e-tool (ctest sets it)"}
work=$(mktemp -d)
vk_pids=()
vk_scratch=()  # folders outside $work (other users must reach them), removed at the end
vk_orphans=()  # processes started for us by one of ours, which outlive it for a moment
vk_pid=""
vk_port=""
vk_status=""
vk_exit_ns=""
vk_clicked_ns=""
vk_skipping=""

fail() {
  vk_failed "$*"
  if [ -s "$work/stderr" ]; then echo "--- program stderr:" >&2; cat "$work/stderr" >&2; fi
  exit 1
}

vk_skip() {
  echo "SKIP: $*"
  vk_skipping=1
  exit 77
}

vk_require() {
  local command missing=()
  for command in "$@"; do command -v "$command" >/dev/null || missing+=("$command"); done
  [ ${#missing[@]} -eq 0 ] || vk_skip "not installed: ${missing[*]} (scripts/setup test installs them)"
}
vk_require_desktop() { vk_require Xvfb xdpyinfo xdotool xwininfo xprop xwd xrandr convert sox lame "$@"; }

vk_stop_started() {
  local pid i
  if [ -n "$vk_pid" ] && kill -0 "$vk_pid" 2>/dev/null; then kill -KILL "$vk_pid" 2>/dev/null || true; fi
  vk_pid=""
  # The message box runs in a child of the program; it goes with the X server anyway.
  for ((i = ${#vk_pids[@]} - 1; i >= 0; i--)); do
    pid=${vk_pids[i]}
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${vk_pids[@]}"; do
    timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  vk_pids=()
  # Started on our behalf but not our children (sway's Xwayland): they end with what started them.
  for pid in "${vk_orphans[@]}"; do
    timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  vk_orphans=()
}

# vk_cleanup [STATUS]: STATUS is the script's exit status, when a trap of the caller's runs first.
vk_cleanup() {
  local status=${1:-$?}
  vk_stop_started
  rm -rf "$work" "${vk_scratch[@]}"
  if [ "$status" -eq 77 ] && [ -z "$vk_skipping" ]; then exit 1; fi
}
trap vk_cleanup EXIT
trap 'exit 130' INT TERM

# Waits until COMMAND succeeds, at most SECONDS.
vk_wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# Starts an X server that reports its display number on fd 3 (it picks a free one itself).
vk_start_server() {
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
  local depth=${1:-24}
  # -noreset: a server that resets when its last client leaves refuses connections for a moment.
  vk_start_server Xvfb -displayfd 3 -screen 0 "1024x768x$depth" -nolisten tcp -noreset
}

vk_start_xorg_dummy() {
  local config=${1:-$VELKOR_SOURCE/tests/e2e/xorg-dummy.conf}
  [ "$(id -u)" -eq 0 ] || vk_skip "Xorg with the dummy driver needs root"
  vk_require Xorg
  [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || vk_skip "the dummy video driver is not installed (xserver-xorg-video-dummy)"
  vk_start_server Xorg -displayfd 3 -config "$config" -noreset -nolisten tcp -logfile "$work/xorg.log"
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

vk_make_tune() {
  local synth=(sine 440) encode=(-b 128) wav=""
  while [[ $1 == --* ]]; do
    case $1 in
      --noise) synth=(pinknoise) ;;
      --bare) encode+=(-t) ;;
      --wav) wav=1 ;;
      *) fail "vk_make_tune: unknown option $1" ;;
    esac
    shift
  done
  local file=$1 seconds=$2
  sox -n -r 44100 -c 2 -b 16 "$work/tune.wav" synth "$seconds" "${synth[@]}" gain -6
  if [ -n "$wav" ]; then
    mv "$work/tune.wav" "$file"
    return
  fi
  lame --quiet "${encode[@]}" "$work/tune.wav" "$file"
  rm -f "$work/tune.wav"
}

vk_stored_hashes="$VELKOR_SOURCE/tests/data/cycle_hashes_150000ms.txt"
vk_expect_cycle_hashes() {
  local what=$1 file=$2 from=${3:-1} to=${4:-3000} frames differences
  frames="all $((to - from + 1)) frames"
  [ "$from-$to" = 1-3000 ] || frames="frames $from..$to"
  if ! cmp -s <(sed -n "$from,${to}p" "$vk_stored_hashes") "$file"; then
    differences=$(diff <(sed -n "$from,${to}p" "$vk_stored_hashes") "$file" || true)
    grep '^>' <<<"$differences" | head -n 10 >&2 || true
    # Stored lines without their equal: frames drawn otherwise, or not at all.
    fail "$what: $(grep -c '^<' <<<"$differences") of $((to - from + 1)) frames differ from the stored hashes"
  fi
  echo "ok   $what: $frames equal the stored hashes"
}

vk_start_pulseaudio() {
  local sink=$1
  # Private to this test; without DISPLAY it does not try to reach a session bus.
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
  env -u DISPLAY pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=$sink rate=44100 channels=2" \
    >"$work/pulseaudio.log" 2>&1 &
  vk_pids+=($!)
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  vk_wait_for 10 pactl info || fail "PulseAudio did not start: $(tail -3 "$work/pulseaudio.log")"
}

vk_serve() {
  python3 -u "$VELKOR_SOURCE/web/serve.py" "$1" --port 0 >"$work/server.log" 2>&1 &
  vk_pids+=($!)
  vk_wait_for 5 grep -q '^serving' "$work/server.log" || fail "the web server did not start: $(cat "$work/server.log")"
  # shellcheck disable=SC2034 # read by the calling scripts
  vk_port=$(sed -n 's|^serving http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/server.log")
}

vk_start_velkor() {
  local dir=$1
  local audio=(SDL_AUDIODRIVER="${VK_AUDIO:-dummy}")
  [ "${VK_AUDIO:-}" = system ] && audio=(-u SDL_AUDIODRIVER)
  local wrap
  read -r -a wrap <<<"${VK_WRAP:-}"
  : >"$work/stderr"
  (cd "$dir" && exec "${wrap[@]}" env "${audio[@]}" "$velkor" 2>"$work/stderr") &
  vk_pid=$!
}

# From bash's own clock: no process to start, which a busy machine can delay by a good part of a second.
vk_stamp() {
  local t=$EPOCHREALTIME
  printf -v "$1" '%s000' "${t//[!0-9]/}"
}
vk_now_ns() {
  local now
  vk_stamp now
  echo "$now"
}

vk_wait_exit() {
  local seconds=$1
  # A short check interval: the moment of the end is measured by some tests.
  timeout "$seconds" tail -s 0.02 --pid="$vk_pid" -f /dev/null || fail "the program did not end within $seconds s"
  vk_stamp vk_exit_ns
  vk_status=0
  wait "$vk_pid" || vk_status=$?
  vk_pid=""
}

# A message box is a window with a name and no window class (the demo's window has one); TITLE,
# when given, must be its name. All such windows, oldest first.
vk_box_ids() {
  local title=${1:-}
  xwininfo -root -tree | awk -v t="$title" '
    match($0, /"[^"]*": \(\)/) {
      name = substr($0, RSTART + 1, RLENGTH - 6)
      if (t == "" || name == t) print $1
    }' | grep .
}
# The first of them that is mapped. A box that SDL gave up on is destroyed and asked again as a new
# window, so the one to wait for is whichever is shown, not the first one seen.
vk_shown_box_id() {
  local id
  for id in $(vk_box_ids "${1:-}"); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo "$id"; return 0; }
  done
  return 1
}
vk_find_box() {
  local title=${1:-}
  vk_wait_for 15 vk_box_ids "$title" >/dev/null || fail "no message box ${title:+\"$title\" }appeared"
  # Its buttons are drawn once it is mapped.
  vk_wait_for 5 vk_shown_box_id "$title" >/dev/null || fail "the message box is not shown"
  sleep 0.3
  vk_shown_box_id "$title" || fail "the message box is not shown"
}

vk_box_click() {
  local id=$1 index=$2
  local geometry x y width at
  geometry=$(xwininfo -id "$id")
  x=$(echo "$geometry" | awk '/Absolute upper-left X/ { print $NF }')
  y=$(echo "$geometry" | awk '/Absolute upper-left Y/ { print $NF }')
  width=$(echo "$geometry" | awk '/^ *Width:/ { print $NF }')
  xwd -silent -id "$id" | convert xwd:- -depth 8 "rgb:$work/box.rgb"
  at=$("$tool" box-button "$work/box.rgb" "$width" "$index") || fail "no buttons found in the message box"
  vk_stamp vk_clicked_ns
  xdotool mousemove $((x + ${at% *})) $((y + ${at#* })) click 1
}

vk_find_window() {
  timeout 15 xdotool search --sync --onlyvisible --pid "$vk_pid" --name 'Velkor by Nubo' | awk 'NR == 1' | grep . ||
    fail "the demo window did not appear"
}

vk_screenshot() {
  local which=(-id "$1")
  [ "$1" = root ] && which=(-root)
  timeout 10 xwd -silent "${which[@]}" | convert xwd:- -depth 8 "rgb:$2"
}

vk_screen_size() { xrandr --current | awk '/current/ { sub(",", "", $10); print $8 "x" $10; exit }'; }

# vk_no_leftovers DIR LISTING: no process works in DIR (the message box's child included), the files
# of DIR are LISTING (`ls -A`) as before the run, and no box or demo window is on the display.
vk_no_leftovers() {
  local dir=$1 listing=$2 p title
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/cwd" 2>/dev/null)" = "$dir" ]; then
      fail "process ${p#/proc/} ($(cat "$p/comm" 2>/dev/null)) is still running in $dir"
    fi
  done
  # shellcheck disable=SC2012 # the listing is compared as the caller wrote it down, names only
  [ "$(ls -A "$dir")" = "$listing" ] || fail "the run changed the files in $dir: $(ls -A "$dir" | tr '\n' ' ')"
  for title in velkor "Velkor by Nubo" "16 bit color mode detected"; do
    if vk_box_ids "$title" >/dev/null 2>&1; then fail "a window \"$title\" is left on the screen"; fi
  done
  if [ -n "$(xdotool search --name 'Velkor by Nubo' 2>/dev/null)" ]; then fail "the demo's window is left"; fi
}

# Starts another X client (CLASS, COMMAND...), gives it the focus and checks that WINDOW's picture
# stands still meanwhile; then gives WINDOW the focus back. Leaves $work/inactive2.rgb, the still
# picture, for the caller to compare with what follows.
vk_expect_still_without_focus() {
  local window=$1 class=$2; shift 2
  "$@" >/dev/null 2>&1 &
  vk_pids+=($!)
  local other
  other=$(timeout 10 xdotool search --sync --onlyvisible --class "$class" | awk 'NR == 1')
  [ -n "$other" ] || fail "$class did not appear"
  xdotool windowactivate --sync "$other" 2>/dev/null
  [ "$(xdotool getactivewindow)" = "$other" ] || fail "$class did not get the focus"
  sleep 0.3
  vk_screenshot "$window" "$work/inactive1.rgb"
  sleep 0.5
  vk_screenshot "$window" "$work/inactive2.rgb"
  cmp -s "$work/inactive1.rgb" "$work/inactive2.rgb" || fail "frames are presented while $class has the focus"
  xdotool windowactivate --sync "$window" 2>/dev/null
  sleep 0.3
}

# vk_frame_of SHOT FROM TO LENGTH [SPREAD] [D0]: the frame FROM..TO that a screenshot shows, with the
# countdown offset that makes it match, as "FRAME OFFSET". The countdown follows the real player, so
# music lengths LENGTH+D are tried, D from D0 outwards in steps of 100 ms (one tenth each), up to
# SPREAD ms (500 unless given) either side.
vk_frame_of() {
  local shot=$1 from=$2 to=$3 length=$4 spread=${5:-500} d0=${6:-0}
  local hash step d frame
  hash=$("$tool" hash "$shot")
  [ "$from" -ge 1 ] || from=1
  for ((step = 0; step <= spread / 50; step++)); do
    # D0, +100, -100, +200, -200, ...
    # shellcheck disable=SC2017 # (step + 1) / 2 is the pair's number: the division must come first
    d=$((d0 + (step % 2 ? 1 : -1) * (step + 1) / 2 * 100))
    frame=$(timeout 60 "$capture" --from "$from" --to "$to" --length-ms $((length + d)) --hash 2>/dev/null |
      awk -v h="$hash" '$2 == h && !found { print $1; found = 1 }')
    if [ -n "$frame" ]; then
      echo "$frame $d"
      return 0
    fi
  done
  return 1
}

# vk_sanitizer_case WHAT DIR ANSWER EXIT: runs $velkor, a sanitizer build, in DIR; ANSWER is what is
# done at the first box (ok, cancel, yes, no-escape, no-term, no-end). The run must end with EXIT
# and without a line matching $vk_sanitizer_report on stderr.
vk_sanitizer_case() {
  local what=$1 dir=$2 answer=$3 expected=$4 box window triggered started key
  vk_start_velkor "$dir"
  case $answer in
    ok | cancel | yes)
      box=$(vk_find_box)
      key=Return
      [ "$answer" = cancel ] && key=Escape
      xdotool key --window "$box" $key 2>/dev/null
      vk_stamp triggered
      ;;
    no-*)
      vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
      started=$vk_clicked_ns
      triggered=$started
      ;;
  esac
  case $answer in
    no-escape)
      window=$(vk_find_window)
      sleep 3
      vk_screenshot "$window" "$work/shot.rgb"
      vk_frame_of "$work/shot.rgb" 1 $((($(vk_now_ns) - started) * 60 / 1000000000 + 120)) 30000 >/dev/null ||
        fail "$what: the window shows no frame of the demo"
      xdotool key --window "$window" Escape
      vk_stamp triggered
      ;;
    no-term)
      vk_find_window >/dev/null
      sleep 1
      kill -TERM "$vk_pid"
      vk_stamp triggered
      ;;
  esac
  vk_wait_exit 30
  [ "$vk_status" -eq "$expected" ] || fail "$what: exit $vk_status, not $expected"
  if grep -qE "${vk_sanitizer_report:?set by the calling script}" "$work/stderr"; then
    fail "$what: a sanitizer report"
  fi
  echo "ok   $what: exit $vk_status $(((vk_exit_ns - triggered) / 1000000)) ms after it, no report"
}

# vk_expect_silent_fullscreen_end DIR WHAT: Yes on a display without an 800 x 600 32-bit mode at
# 60 Hz ends silently with exit code 1, the desktop's 1024 x 768 untouched and nothing left.
vk_expect_silent_fullscreen_end() {
  local dir=$1 what=$2
  vk_start_velkor "$dir"
  xdotool key --window "$(vk_find_box "Velkor by Nubo")" Return 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "$what, full screen: exit $vk_status, not 1"
  if grep -q 'velkor:' "$work/stderr"; then fail "$what: the failed mode switch printed a message"; fi
  [ "$(vk_screen_size)" = 1024x768 ] || fail "$what: the desktop went to $(vk_screen_size)"
  vk_no_leftovers "$dir" tune1_g.mp3
}

# vk_expect_colour_refusal DIR WHAT: No on a 16-bit desktop shows "I only do 32 bit color." under
# "16 bit color mode detected" (also on stderr); OK ends with exit code 1 and nothing left.
vk_expect_colour_refusal() {
  local dir=$1 what=$2 box
  vk_start_velkor "$dir"
  vk_box_click "$(vk_find_box "Velkor by Nubo")" 1
  box=$(vk_find_box "16 bit color mode detected")
  grep -q "16 bit color mode detected: I only do 32 bit color." "$work/stderr" || fail "$what: the colour message is not on stderr"
  xdotool key --window "$box" Return 2>/dev/null
  vk_wait_exit 10
  [ "$vk_status" -eq 1 ] || fail "$what, windowed: exit $vk_status, not 1"
  vk_no_leftovers "$dir" tune1_g.mp3
}

vk_start_sway() {
  local size=${1:-1920x1080} runtime as=()
  vk_require sway swaymsg Xwayland grim wtype jq xhost
  runtime=$(mktemp -d /tmp/velkor-sway.XXXXXX)
  vk_scratch+=("$runtime")
  if [ "$(id -u)" -eq 0 ]; then
    # sway refuses to run as root; root's clients still reach it.
    chown nobody "$runtime"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # Otherwise Xwayland makes the folder of the X sockets, as that user.
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
  fi
  printf 'xwayland enable\noutput HEADLESS-1 resolution %s\n' "$size" >"$runtime/config"
  chmod a+r "$runtime/config"
  (cd "$runtime" && exec "${as[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$runtime/config" >"$work/sway.log" 2>&1) &
  vk_pids+=($!)
  local socket
  vk_wait_for 15 sh -c "ls '$runtime'/sway-ipc.*.sock" || fail "sway did not start: $(tail -3 "$work/sway.log")"
  socket=$(ls "$runtime"/sway-ipc.*.sock)
  export SWAYSOCK=$socket XDG_RUNTIME_DIR=$runtime
  WAYLAND_DISPLAY=$(cd "$runtime" && ls wayland-*[0-9])
  export WAYLAND_DISPLAY
  vk_wait_for 10 swaymsg -t get_version || fail "sway does not answer: $(tail -3 "$work/sway.log")"
  # Its Xwayland is the one its own clients are given; it lets in the user of the tests.
  swaymsg exec "printenv DISPLAY >$runtime/display" >/dev/null
  vk_wait_for 10 test -s "$runtime/display" || fail "sway offers no Xwayland"
  DISPLAY=$(cat "$runtime/display")
  export DISPLAY
  swaymsg exec "xhost +si:localuser:$(id -un) >$runtime/xhost.log 2>&1" >/dev/null
  vk_wait_for 15 xdpyinfo || fail "sway's Xwayland ($DISPLAY) does not let us in: $(cat "$runtime/xhost.log" 2>/dev/null)"
  # sway starts Xwayland detached from itself; it ends a moment after sway.
  local p
  for p in /proc/[0-9]*; do
    [[ "$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)" == "Xwayland $DISPLAY "* ]] && vk_orphans+=("${p#/proc/}")
  done
  # A person's keyboard: without one no window gets the keyboard focus.
  vk_sway_key ""
}

# vk_sway_key KEY: presses KEY (an XKB key name; none for "") on sway's seat. The keyboard that
# presses it stays (wtype's pause keeps its virtual keyboard for ten minutes) and takes the place
# of the one before: a seat whose last keyboard went away tells new clients "no keymap", and
# SDL 2.26's Wayland backend dies of that (in xkb_state_update_mask).
vk_keyboard=""
vk_sway_keyboards() { swaymsg -t get_inputs | jq '[.[] | select(.type == "keyboard")] | length'; }
vk_sway_keyboards_more_than() { [ "$(vk_sway_keyboards)" -gt "$1" ]; }
vk_sway_key() {
  local press=() before=$vk_keyboard count
  [ -n "$1" ] && press=(-k "$1")
  count=$(vk_sway_keyboards)
  wtype "${press[@]}" -s 600000 &
  vk_keyboard=$!
  vk_pids+=("$vk_keyboard")
  vk_wait_for 10 vk_sway_keyboards_more_than "$count" || fail "no new keyboard on sway's seat"
  if [ -n "$before" ]; then
    sleep 0.2
    kill -TERM "$before"
  fi
}

# The demo's visible window in sway's tree, as "X Y WIDTH HEIGHT TYPE FULLSCREEN" (the client area).
vk_sway_window_now() {
  # shellcheck disable=SC2016 # jq's variables
  swaymsg -t get_tree | jq -r --argjson pid "$vk_pid" '.. | objects
    | select(.pid? == $pid and .visible == true and (.type == "con" or .type == "floating_con"))
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.type) \(.fullscreen_mode)"' |
    awk 'NR == 1' | grep .
}
vk_sway_window_sized() {
  local found
  found=$(vk_sway_window_now) || return 1
  [ -z "$1" ] || [[ "$found" == *" ${1%x*} ${1#*x} "* ]]
}
vk_sway_window() {
  vk_wait_for 15 vk_sway_window_sized "${1:-}" ||
    fail "sway shows no window of the demo${1:+ at $1}: $(swaymsg -t get_tree |
      jq -c '[.. | objects | select(.pid?) | {name, pid, visible, window_rect}]')"
  vk_sway_window_now
}

vk_sway_screenshot() {
  local file=$1 region=()
  [ $# -eq 5 ] && region=(-g "$2,$3 ${4}x$5")
  timeout 10 grim -t ppm "${region[@]}" - | convert ppm:- -depth 8 "rgb:$file"
}

vk_zenity() {
  export VK_ZENITY_ANSWER="$work/zenity.answer" VK_ZENITY_LOG="$work/zenity.log"
  case ":$PATH:" in *":$VELKOR_SOURCE/tests/e2e/stubs:"*) ;; *) export PATH="$VELKOR_SOURCE/tests/e2e/stubs:$PATH" ;; esac
  echo "$1" >"$VK_ZENITY_ANSWER"
  : >"$VK_ZENITY_LOG"
}
