#!/usr/bin/env bash
# The real program and an X server's reset. When the last client of a server
# leaves, the server resets and drops every connection still in its set-up,
# so a program that connects just then is turned away once. The server is held
# still (SIGSTOP) while its last client is killed and the program connects; on
# SIGCONT it sees both at once: the program must try again, and its window
# shows. A display that nobody serves ends the program with status 1 and the
# display driver's own reason, not the advice meant for a machine without a
# display. Usage: e2e_display_start.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
programs="${E2E_PROGRAMS:-shooter-360x480 shooter}"

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool
e2e_enter_xvfb "$0" "$build"

export XDG_RUNTIME_DIR="$tmp"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
number=${DISPLAY#:}
number=${number%%.*}
xserver=$(tr -dc '0-9' < "/tmp/.X$number-lock" 2> /dev/null)

holder=""
running=""
cleanup() {
  [ -n "$xserver" ] && kill -CONT "$xserver" 2> /dev/null
  for pid in $holder $running; do
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
}

if [ -z "$xserver" ] || ! kill -0 "$xserver" 2> /dev/null; then
  echo "FAIL: the X server of $DISPLAY is not found"
  exit 1
fi

# A display number that no server has.
absent=${E2E_ABSENT_NUM:-}
for ((n = 150; n < 400 && ${#absent} == 0; n++)); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || absent=$n
done

for program in $programs; do
  exe="$build/$program"
  err="$tmp/$program.err"

  # The only client holds a connection; it leaves while the server is held,
  # and the program connects meanwhile.
  xdotool sleep 600 &
  holder=$!
  sleep 1
  kill -STOP "$xserver"
  kill -KILL "$holder"
  wait "$holder" 2> /dev/null
  holder=""
  "$exe" > /dev/null 2> "$err" &
  running=$!
  sleep 1
  kill -CONT "$xserver"

  e2e_wait_window "$running"
  check "$program: its window shows although the server's reset turned it away" [ -n "$window" ]
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window" > /dev/null 2>&1
    xdotool key Escape > /dev/null 2>&1
  else
    sed 's/^/  | /' "$err"
  fi
  status=-1
  wait_exit "$running" 50
  kill -KILL "$running" 2> /dev/null
  wait "$running" 2> /dev/null
  running=""
  check "$program: ESC ends it with status 0 (status $status)" [ "$status" -eq 0 ]

  # Nobody serves the display: the driver's own reason, within seconds.
  start=$SECONDS
  DISPLAY=":$absent" timeout 30 "$exe" > /dev/null 2> "$err"
  status=$?
  took=$((SECONDS - start))
  check "$program: a display nobody serves ends it with status 1 (status $status, $took s)" \
    [ "$status" -eq 1 -a "$took" -le 5 ]
  check "$program: the message names the display and the driver's reason" \
    grep -qF "shooter: cannot create the window: the display DISPLAY=\":$absent\" could not be opened (SDL: " "$err"
  check "$program: no advice meant for a machine without a display" bash -c "! grep -q 'no display found' '$err'"
  sed 's/^/  | /' "$err"

  # A driver the player names is not tried again, DISPLAY or not: a name that
  # is no driver fails at once (the retries alone wait 1.5 s). The fastest of
  # three starts, so a loaded machine does not fail it.
  fastest=""
  for attempt in 1 2 3; do
    begin=$(date +%s%N)
    SDL_VIDEODRIVER=none-such timeout 30 "$exe" > /dev/null 2> "$err"
    status=$?
    took=$((($(date +%s%N) - begin) / 1000000))
    if [ -z "$fastest" ] || [ "$took" -lt "$fastest" ]; then fastest=$took; fi
  done
  check "$program: SDL_VIDEODRIVER=none-such ends it with status 1 without a retry (status $status, fastest start $fastest ms)" \
    [ "$status" -eq 1 -a "$fastest" -lt 1500 ]
done

exit $fail
