#!/usr/bin/env bash
# The error box in a real X server without a window manager, on a 1024x768
# screen: a picture that is no picture gets a box titled "エラー発生" whose
# pixels on the screen are the box the game's own text path composes (title,
# message, the file's name, OK), whole on the screen and over the game's
# window, in a window and in full screen. Enter, Space, Escape and a click on
# OK each close it; none of them reaches the game, which runs on until ESC
# ends it with status 0. Usage: e2e_error_box.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool
E2E_SCREEN=1024x768x24 e2e_enter_xvfb "$0" "$build"

# A private lock folder and no sound device; the X and SDL libraries keep
# allocations to the end, their leaks are not the program's.
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
screen_file="$E2E_FBDIR/Xvfb_screen0"
expected="$build/message_box_expected"
title="エラー発生"
text="zoDraw::LoadObject : BMPファイルを読み込めません"

game="$tmp/game"
mkdir "$game"
for folder in IMAGE SOUND MIDI; do cp -rs "$build/$folder" "$game/"; done
rm "$game/IMAGE/COIN1.BMP"
printf 'these bytes are no picture\n' > "$game/IMAGE/COIN1.BMP"

# A game that does not end when asked (one held by a box) is killed.
pid=""
cleanup() { end_program "$pid"; }

# The box shown on the screen, empty while there is none: any window of that
# name (a box may be shown by a helper process), matched exactly, since a
# search by a pattern of Japanese text matches the game's window too.
box_of() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2> /dev/null); do
    [ "$(xdotool getwindowname "$w" 2> /dev/null)" = "$title" ] && echo "$w"
  done | tail -n 1
}

# Waits up to 15 s for the box of process $1; its id in $box.
wait_box() {  # pid
  local i
  for ((i = 0; i < 150; i++)); do
    box=$(box_of)
    [ -n "$box" ] && return 0
    kill -0 "$1" 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}

gone_within() {  # tenths
  local i
  for ((i = 0; i < $1; i++)); do
    [ -z "$(box_of)" ] && return 0
    sleep 0.1
  done
  return 1
}

# Whether rectangle 1 lies inside 2, and whether they overlap.
inside() { [ "$1" -ge "$5" ] && [ "$2" -ge "$6" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ]; }
overlap() { [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]; }

# program, how the box is closed (a key's name for xdotool, or "click")
cases=(
  "shooter-360x480 Return"
  "shooter-360x480 space"
  "shooter-360x480 Escape"
  "shooter-360x480 click"
  "shooter Return"
  "shooter Escape"
  "shooter click"
)

for c in "${cases[@]}"; do
  read -r program closing <<< "$c"
  what="$program, closed by $closing"
  cp -f "$build/$program" "$game/"
  log="$tmp/$program.$closing.log"
  "$game/$program" > "$log" 2>&1 &
  pid=$!

  if ! wait_box "$pid"; then
    check "$what: a box titled \"$title\" shows within 15 s" false
    sed 's/^/  | /' "$log"
    cleanup
    pid=""
    continue
  fi
  check "$what: stderr keeps its line, naming the file" \
    grep -qxF "$title: $text [$game/IMAGE/COIN1.BMP]" "$log"

  eval "$(xdotool getwindowgeometry --shell "$box" 2> /dev/null)"
  bx=$X by=$Y bw=$WIDTH bh=$HEIGHT
  check "$what: the box ($bw x $bh at $bx,$by) lies whole on the screen" inside $bx $by $bw $bh 0 0 1024 768
  main=$(e2e_window_of "$pid")
  if [ -n "$main" ]; then
    eval "$(xdotool getwindowgeometry --shell "$main" 2> /dev/null)"
    check "$what: the box stands over the game's window" overlap $bx $by $bw $bh $X $Y $WIDTH $HEIGHT
  else
    check "$what: the game's window shows under the box" false
  fi
  sleep 0.3  # the box's first picture reaches the screen
  out=$("$expected" "$screen_file" $bx $by $bw $bh 1024 768 "$title" "$text" "$game/IMAGE/COIN1.BMP" \
    "$tmp/expected.ppm")
  same=$?
  check "$what: the screen shows the box as the game's text path draws it" [ $same -eq 0 ]
  echo "$out" | sed 's/^/  | /'
  # The screen of each build, for a look by eye, where ImageMagick is there.
  if [ -w "$build" ] && command -v import > /dev/null 2>&1; then
    import -window root "$build/e2e_error_box.$program.png" 2> /dev/null
  fi

  if [ "$closing" = click ]; then
    read -r _ cx cy <<< "$(echo "$out" | grep '^button ')"
    xdotool mousemove $((bx + cx)) $((by + cy)) click 1
  else
    # To whatever has the keyboard: the box must have taken it.
    xdotool key "$closing"
  fi
  check "$what: the box closes" gone_within 30
  sleep 2
  check "$what: the game goes on (the key did not reach it)" kill -0 "$pid"
  check "$what: its window still shows" [ -n "$(e2e_window_of "$pid")" ]

  # The keyboard is the game's again.
  xdotool key Escape
  status=-1
  if wait_exit "$pid" 50; then
    check "$what: ESC then ends the game with status 0 (status $status)" [ "$status" -eq 0 ]
  else
    check "$what: ESC then ends the game within 5 s" false
    sed 's/^/  | /' "$log"
  fi
  cleanup
  pid=""
done

exit $fail
