#!/usr/bin/env bash
# A second start brings the first copy's window back wherever the player put
# it out of sight, in a window and in full screen: minimised or withdrawn
# under openbox, unmapped without a window manager. The second copy exits
# with 0 at once; within 2 s the first window is viewable and has the focus,
# and the screen shows again what it showed before (in full screen the whole
# screen, the window manager keeping it full screen); a full-screen game runs
# its frames again (Return starts a game).
# A window on another desktop is the window manager's to show: openbox marks
# it as asking for attention, and the first copy goes on meanwhile (ESC still
# ends it). Usage: e2e_second_start.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
programs="${E2E_PROGRAMS:-shooter-360x480 shooter}"

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool openbox wmctrl xwininfo xprop
E2E_SCREEN=1024x768x24 e2e_enter_xvfb "$0" "$build"

e2e_private_session

first=""
wm=""
cleanup() { end_program "$first" "$wm"; }

# The pointer in a corner: the server draws it on the screen that is compared.
park_pointer() { xdotool mousemove 1023 767; }

# True when the command comes true within $1 tenths of a second.
within() {  # tenths, command...
  local i
  for ((i = 0; i < $1; i++)); do
    "${@:2}" && return 0
    sleep 0.1
  done
  return 1
}

in_map_state() { [ "$(xwininfo -id "$1" 2> /dev/null | sed -n 's/^ *Map State: *//p')" = "$2" ]; }
in_net_state() { xprop -id "$1" _NET_WM_STATE 2> /dev/null | grep -qw "$2"; }
screen_shows() { cmp -s "$screen_file" "$1"; }

# The input focus, and under a window manager the active window, is $1.
has_focus() {  # window
  [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ] || return 1
  [ -z "$wm" ] || [ "$(xdotool getactivewindow 2> /dev/null)" = "$1" ]
}

# Return held a moment in the focused game, then the screen changes: a stage
# runs frames.
frames_run() {
  local before="$tmp/before-return"
  e2e_press_enter
  sleep 1
  cp "$screen_file" "$before"
  sleep 0.5
  ! cmp -s "$screen_file" "$before"
}

# ESC sent to the first copy's window $win, wherever it is; checks that the
# copy ends with status 0 within 5 s.
esc_ends() {  # what
  xdotool key --window "$win" Escape > /dev/null 2>&1
  e2e_check_ends "$first" "$1: ESC ends it" 50
}

# A second copy: ends with status 0 within 3 s.
second_leaves() {
  local start=$SECONDS
  timeout 10 "$exe" > "$tmp/second.log" 2>&1
  [ $? -eq 0 ] && [ $((SECONDS - start)) -le 3 ]
}

# Puts window $1 out of sight, the way $2 says.
hide() {  # window, way
  case $2 in
    minimised) xdotool windowminimize "$1" ;;
    withdrawn | unmapped) xdotool windowunmap "$1" ;;
    "on another desktop") wmctrl -n 2 && wmctrl -i -r "$1" -t 1 && wmctrl -s 0 ;;
  esac
}

rows=("openbox:minimised" "openbox:withdrawn" "openbox:on another desktop" "none:unmapped")
for program in $programs; do
  exe="$build/$program"
  full_screen=false
  [[ $program =~ ^shooter(-800x600)?$ ]] && full_screen=true
  for row in "${rows[@]}"; do
    manager=${row%%:*}
    way=${row#*:}
    label="$program, $way$([ "$manager" = none ] && echo ", no window manager")"
    if [ "$manager" = openbox ]; then
      [ -n "$wm" ] || e2e_start_openbox
    elif [ -n "$wm" ]; then
      end_program "$wm"
      wm=""
    fi
    park_pointer
    "$exe" > "$tmp/first.log" 2>&1 &
    first=$!
    if ! e2e_wait_window "$first"; then
      check "$label: the window shows" false
      sed 's/^/  | /' "$tmp/first.log"
      end_program "$first"
      first=""
      continue
    fi
    win=$window
    check "$label: the window shows, settled" e2e_settled_screen "$tmp/shown"
    hide "$win" "$way"
    check "$label: ... and goes out of sight" within 20 in_map_state "$win" IsUnMapped
    check "$label: a second copy exits with 0 at once" second_leaves
    if [ "$way" = "on another desktop" ]; then
      check "$label: within 2 s the first window asks for attention" \
        within 20 in_net_state "$win" _NET_WM_STATE_DEMANDS_ATTENTION
      esc_ends "$label: the first copy goes on"
      first=""
      continue
    fi
    check "$label: within 2 s the first window is viewable" within 20 in_map_state "$win" IsViewable
    check "$label: ... and has the focus" within 20 has_focus "$win"
    if $full_screen && [ -n "$wm" ]; then
      check "$label: ... in full screen" within 20 in_net_state "$win" _NET_WM_STATE_FULLSCREEN
    fi
    # In full screen the whole screen, as before.
    check "$label: ... showing its picture again" within 30 screen_shows "$tmp/shown"
    $full_screen && check "$label: ... and runs its frames again" frames_run
    esc_ends "$label"
    first=""
  done
done

exit $fail
