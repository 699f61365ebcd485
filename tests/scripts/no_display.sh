#!/usr/bin/env bash
# The real program without a display: it says so, with the advice, and ends
# at once with a failure status instead of running unseen. A driver that shows
# nothing still runs when asked for by name; scripts/setup.sh run gives the
# same advice before it builds anything. Usage: no_display.sh <build-dir>
set -u
build=$(cd "${1:-.}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
advice="Run the game in a graphical session, or set DISPLAY (for example DISPLAY=:0)."
source "$(dirname "$0")/check.bash"
# A private lock folder, so a copy running outside the test is never met.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

running=""
cleanup() { end_program "$running"; }

# No display at all; and a driver asked for that cannot start. The timeout
# only keeps a hanging program from hanging the test.
for program in shooter shooter-360x480; do
  timeout 30 "$build/$program" >"$tmp/out" 2>"$tmp/err"
  status=$?
  check "$program without a display: status 1 (status $status)" [ "$status" -eq 1 ]
  check "$program without a display: says so" grep -q "^shooter: cannot create the window: no display found" "$tmp/err"
  check "$program without a display: gives the advice" grep -qF "$advice" "$tmp/err"
done
SDL_VIDEODRIVER=x11 timeout 30 "$build/shooter" 2>"$tmp/err"
status=$?
check "x11 asked for without a display: status 1 (status $status)" [ "$status" -eq 1 ]
check "x11 asked for without a display: SDL's reason is given ($(cat "$tmp/err"))" \
  grep -q "^shooter: cannot create the window: .*(SDL: ..*)" "$tmp/err"

# Asked for by name, the drivers that show nothing run the game; SIGTERM
# reaches it as a close request once SDL has set up its handler. Until the
# background job has started the game, $! is still a copy of this shell, which
# catches SIGTERM itself (for the EXIT trap): look at the game's own handlers.
game_catches_term() {  # pid, the game's executable
  local exe mask
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) && [ "$exe" = "$2" ] || return 1
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}
game=$(readlink -f "$build/shooter")
for driver in dummy offscreen; do
  SDL_VIDEODRIVER=$driver "$build/shooter" >"$tmp/out" 2>"$tmp/err" &
  running=$!
  ready=1
  for ((i = 0; i < 300; i++)); do
    game_catches_term "$running" "$game" && ready=0 && break
    kill -0 "$running" 2>/dev/null || break
    sleep 0.1
  done
  check "SDL_VIDEODRIVER=$driver: the game catches SIGTERM within 30 s" [ "$ready" -eq 0 ]
  kill -TERM "$running" 2>/dev/null
  status=-1
  wait_exit "$running" 300
  running=""
  check "SDL_VIDEODRIVER=$driver runs the game and closes with status 0 (status $status)" [ "$status" -eq 0 ]
  check "SDL_VIDEODRIVER=$driver: no complaint" bash -c "! grep -q 'cannot create the window' '$tmp/err'"
done

# setup.sh run, from a copy of the script in an empty tree: it must stop
# before installing or building anything.
mkdir -p "$tmp/tree/scripts"
cp "$source_dir/scripts/setup.sh" "$tmp/tree/scripts/"
timeout 30 bash "$tmp/tree/scripts/setup.sh" run >"$tmp/out" 2>"$tmp/err"
status=$?
check "setup.sh run without a display: status 1 (status $status)" [ "$status" -eq 1 ]
check "setup.sh run without a display: says so, with the same advice" \
  bash -c "grep -q '^shooter: no display found' '$tmp/err' && grep -qF '$advice' '$tmp/err'"
check "setup.sh run without a display: builds nothing" [ ! -e "$tmp/tree/build" ]
exit $fail
