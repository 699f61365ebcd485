#!/usr/bin/env bash
# The real program whose output has nowhere to go: a reader that has gone away
# (before the start, or after one byte) or streams closed at the start cost
# only the messages. The window shows, Enter starts the stage (which writes
# again, long after the window stood), the game runs on, ESC ends it with
# status 0, and nothing meant for stderr lands in a file the program opened.
# Usage: e2e_closed_output.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
program="${E2E_PROGRAMS:-shooter-360x480}"
program=${program%% *}

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool
e2e_enter_xvfb "$0" "$build"

# An audio driver that does not exist: the program says so on stderr before
# its window stands, the first write that meets the closed reader; the stage's
# start then names the tune it cannot play without sound, a write well after
# the reader of one byte has gone.
export SDL_AUDIODRIVER=bogus
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
exe="$build/$program"
late="QTMU1.MID: not opened"

game=""
reader=""
cleanup() { end_program "$game" "$reader"; }

# Starts the program with its output set up by $1; its pid in $game, the pid
# of the reader that takes one byte in $reader.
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
      exec {pipe}> >(head -c1 > /dev/null)
      reader=$!
      "$exe" >&$pipe 2>&$pipe &
      game=$!
      exec {pipe}>&-
      ;;
    closed)
      "$exe" >&- 2>&- &
      game=$!
      ;;
    file)
      "$exe" > "$tmp/file.out" 2>&1 &
      game=$!
      ;;
  esac
}

# The rows that lose the output, then one that keeps it: what the others
# cannot show, that the stage's start writes after the window stood.
for case in gone head closed file; do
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
  if [ "$case" = head ]; then
    # Its byte came before the window; nothing reads the pipe from here on.
    check "head: the reader has gone before the stage starts" wait_exit "$reader" 50
    reader=""
  fi
  if [ "$case" = file ]; then
    check "file: nothing names the tune before the stage" bash -c "! grep -q '$late' '$tmp/file.out'"
  fi
  e2e_press_enter
  sleep 2
  if kill -0 "$game" 2> /dev/null; then
    check "$case: the game runs on after the stage's start" true
  else
    wait "$game"
    check "$case: the game runs on after the stage's start (status $?)" false
  fi
  if [ "$case" = file ]; then
    check "file: the stage's start names the tune" grep -q "$late" "$tmp/file.out"
  fi
  e2e_check_esc_ends "$game" "$case"
  game=""
  lock=$(find "$XDG_RUNTIME_DIR" -name '*.lock' | head -n 1)
  check "$case: the lock file is there and empty" [ -n "$lock" -a ! -s "$lock" ]
done

exit $fail
