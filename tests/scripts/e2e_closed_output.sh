#!/usr/bin/env bash
# The real program whose output has nowhere to go: a reader that has gone away
# (before the start, or after one byte) or streams closed at the start cost
# only the messages. The window shows, ESC ends the program with status 0, and
# nothing meant for stderr lands in a file the program opened.
# Usage: e2e_closed_output.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
program="${E2E_PROGRAMS:-shooter-360x480}"
program=${program%% *}

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool
e2e_enter_xvfb "$0" "$build"

# An audio driver that does not exist: the program says so on stderr before
# its window stands, the first write that meets the closed reader.
export SDL_AUDIODRIVER=bogus
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
exe="$build/$program"

game=""
cleanup() { end_program "$game"; }

# Starts the program with its output set up by $1; its pid in $game.
start() {  # case
  case $1 in
    gone)
      # The reader is gone before the program starts.
      exec {pipe}> >(true)
      sleep 0.3
      "$exe" >&$pipe 2>&$pipe &
      game=$!
      exec {pipe}>&-
      ;;
    head)
      "$exe" > >(head -c1 > /dev/null) 2>&1 &
      game=$!
      ;;
    closed)
      "$exe" >&- 2>&- &
      game=$!
      ;;
  esac
}

for case in gone head closed; do
  export XDG_RUNTIME_DIR="$tmp/$case"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  start "$case"
  if ! e2e_wait_window "$game"; then
    status=-1
    kill -0 "$game" 2> /dev/null || { wait "$game"; status=$?; }
    check "$case: the window shows (status $status)" false
    cleanup
    game=""
    continue
  fi
  check "$case: the window shows" true
  e2e_check_esc_ends "$game" "$case"
  game=""
  lock=$(find "$XDG_RUNTIME_DIR" -name '*.lock' | head -n 1)
  check "$case: the lock file is there and empty" [ -n "$lock" -a ! -s "$lock" ]
done

exit $fail
