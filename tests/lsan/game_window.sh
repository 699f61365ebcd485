#!/usr/bin/env bash
# The sanitizer build of the game in a virtual X server, its leaks checked with
# tests/lsan.supp: its window shows, the stage's frames run after Enter, and
# after a few seconds of play ESC ends it with status 0 and no report. A
# sanitizer option that stalls the real renderer (the full unwinder deadlocks
# while the software renderer registers its compiled code's unwind tables)
# leaves a black window deaf to keys.
# Usage: game_window.sh BUILD SUPPRESSIONS
set -u

build=$(cd "$1" && pwd)
suppressions=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
programs="${E2E_PROGRAMS:-shooter-360x480 shooter}"

source "$(dirname "$0")/../scripts/xvfb.bash"
e2e_require xvfb-run xdotool
e2e_enter_xvfb "$0" "$build" "$suppressions"

# A private lock folder, so no copy running outside the test is ever met.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$suppressions"

running=""
cleanup() { end_program "$running"; }

# Whether the X screen changes within $1 tenths of a second.
screen_changes() {  # tenths
  local i
  cp "$E2E_FBDIR/Xvfb_screen0" "$tmp/before"
  for ((i = 0; i < $1; i++)); do
    sleep 0.1
    cmp -s "$tmp/before" "$E2E_FBDIR/Xvfb_screen0" || return 0
  done
  return 1
}

# What the sanitizers said, beside the program's own lines.
no_report() { ! grep -E 'LeakSanitizer|AddressSanitizer|runtime error' "$1"; }

for program in $programs; do
  log="$tmp/$program.log"
  "$build/$program" > "$log" 2>&1 &
  running=$!
  if ! e2e_wait_window "$running"; then
    check "$program: window shows within 15 s" false
    sed 's/^/  | /' "$log"
    cleanup
    running=""
    continue
  fi
  check "$program: window shows" true

  xdotool windowfocus --sync "$window" > /dev/null 2>&1
  sleep 0.5
  # Held for a while: the title reads the key in its own frame.
  xdotool keydown Return > /dev/null 2>&1
  sleep 0.3
  xdotool keyup Return > /dev/null 2>&1
  check "$program: the stage's frames run after Enter" screen_changes 50
  # A few seconds of the stage, firing.
  xdotool keydown c > /dev/null 2>&1
  sleep 3
  xdotool keyup c > /dev/null 2>&1

  # The leak check at exit takes a few seconds of its own under load.
  e2e_check_esc_ends "$running" "$program" 200
  running=""
  check "$program: no sanitizer report" no_report "$log"
done

exit $fail
