#!/usr/bin/env bash
# The error box in a real X server on a 1024x768 screen, without a window
# manager and under openbox. A picture that is no picture gets a box titled
# "エラー発生" whose pixels on the screen are the box the game's own text path
# composes (title, message, the file's name, OK), whole on the screen and over
# the game's window, in a window and in full screen, and its window is not
# made for GL (the game's own window is). Enter, Space, Escape, a
# click on OK and the window manager's close of the box each close it; none of
# them reaches the game, whose window then shows the title as a fresh start
# shows it, until ESC ends the game with status 0. Return held down since
# before the start does not close the box, held or let go; a press after it
# does. With no pictures at all (a box for each), SIGTERM, SIGINT or the
# game's window closed through the window manager, while the first box
# stands, end the game at once with status 0, and stderr still names every
# picture; so does SIGTERM or SIGINT that comes after the first box closed,
# before the next error has looked for it. From the request on the game makes
# no window at all (hidden ones too), in the X server's own order of events.
# Usage: e2e_error_box.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool openbox wmctrl xwininfo xev xprop
E2E_SCREEN=1024x768x24 e2e_enter_xvfb "$0" "$build"

e2e_private_session
expected="$build/message_box_expected"
# Raises a signal inside the game at a point of it (tests/box/signal_at_open.cpp).
raiser="$build/libsignal_at_open.so"
[ -f "$raiser" ] || { echo "FAIL $raiser is not built"; exit 1; }
title="エラー発生"
text="zoDraw::LoadObject : BMPファイルを読み込めません"

game="$tmp/game"
mkdir "$game"
for folder in IMAGE SOUND MIDI; do cp -rs "$build/$folder" "$game/"; done
rm "$game/IMAGE/COIN1.BMP"
printf 'these bytes are no picture\n' > "$game/IMAGE/COIN1.BMP"

# No pictures at all: a box for each of them.
empty="$tmp/empty"
mkdir -p "$empty/IMAGE"
for folder in SOUND MIDI; do cp -rs "$build/$folder" "$empty/"; done

# A game that does not end when asked (one held by a box) is killed; so is
# the window manager.
pid=""
wm=""
watcher=""
cleanup() { end_program "$pid" "$wm" "$watcher"; }

# Starts openbox (none: stops it) and waits until it manages the screen.
use_wm() {  # openbox or none
  if [ "$1" = none ]; then
    end_program "$wm"
    wm=""
    return 0
  fi
  [ -n "$wm" ] || e2e_start_openbox
}

# The pointer out of the way in a corner: with a window manager the server
# draws it on the screen, over what is compared.
park_pointer() { xdotool mousemove 1023 767; }

# Starts program $2 of folder $1 in the background, stderr in $log; its pid
# in $pid. A job started in the background by a script ignores SIGINT, unless
# told.
start_game() {  # folder, program, [NAME=VALUE of its environment...]
  park_pointer
  log="$tmp/$2.$RANDOM.log"
  env --default-signal=INT "${@:3}" "$1/$2" > "$log" 2>&1 &
  pid=$!
}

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

# The visual of window $1: a window SDL makes for GL has one of GL's own.
visual_of() { xwininfo -id "$1" 2> /dev/null | sed -n 's/^ *Visual: *//p'; }

# "X Y WIDTH HEIGHT" of window $1 on the screen.
place_of() {  # window
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" 2> /dev/null)"
  echo "${X:-0} ${Y:-0} ${WIDTH:-0} ${HEIGHT:-0}"
}

# The title as a fresh start of program $1 (from the build's own folder)
# shows it, with the window manager as it is now: the screen in
# $tmp/title.$1.$2 and the window's place in $tmp/title.$1.$2.at. Once.
keep_title() {  # program, window manager
  local window
  [ -f "$tmp/title.$1.$2" ] && return 0
  start_game "$build" "$1"
  if e2e_wait_window "$pid"; then
    e2e_settled_screen "$tmp/title.$1.$2"
    place_of "$window" > "$tmp/title.$1.$2.at"
  else
    echo "FAIL $1 shows no window for its title"
    sed 's/^/  | /' "$log"
  fi
  end_program "$pid"
  pid=""
}

# Whether process $pid's window shows what keep_title kept in $tmp/title.$1,
# wherever the window stands: the game is at its title, no game started.
shows_title() {  # program.window-manager
  local main x y width height rx ry rw rh
  main=$(e2e_window_of "$pid")
  [ -n "$main" ] || return 1
  e2e_settled_screen "$tmp/now"
  read -r x y width height <<< "$(place_of "$main")"
  read -r rx ry rw rh < "$tmp/title.$1.at"
  if [ "$width $height" != "$rw $rh" ]; then
    echo "  | the window is ${width}x$height, at the title ${rw}x$rh"
    return 1
  fi
  "$build/screen_match" "$tmp/title.$1" "$rx" "$ry" "$tmp/now" "$x" "$y" "$width" "$height" | sed 's/^/  | /'
  return "${PIPESTATUS[0]}"
}

# Waits for the box of the game just started; false, after a failed check,
# when none shows.
box_shows() {  # what
  wait_box "$pid" && return 0
  check "$1: a box titled \"$title\" shows within 15 s" false
  sed 's/^/  | /' "$log"
  end_program "$pid"
  pid=""
  return 1
}

# Checks that the game ends with status 0 within $2 tenths of a second.
ends_in_time() {  # what, tenths
  e2e_check_ends "$pid" "$1" "$2" || sed 's/^/  | /' "$log"
  pid=""
}

# program, how the box is closed (a key's name for xdotool, "click", or
# "close" through the window manager), window manager
cases=(
  "shooter-360x480 Return none"
  "shooter-360x480 space none"
  "shooter-360x480 Escape none"
  "shooter-360x480 click none"
  "shooter Return none"
  "shooter Escape none"
  "shooter click none"
  "shooter-360x480 Return openbox"
  "shooter-360x480 close openbox"
)

for c in "${cases[@]}"; do
  read -r program closing manager <<< "$c"
  what="$program, closed by $closing"
  [ "$manager" = none ] || what="$what under $manager"
  use_wm "$manager"
  keep_title "$program" "$manager"
  cp -f "$build/$program" "$game/"
  start_game "$game" "$program"
  box_shows "$what" || continue
  check "$what: stderr keeps its line, naming the file" \
    grep -qxF "$title: $text [$game/IMAGE/COIN1.BMP]" "$log"

  read -r bx by bw bh <<< "$(place_of "$box")"
  check "$what: the box ($bw x $bh at $bx,$by) lies whole on the screen" inside $bx $by $bw $bh 0 0 1024 768
  main=$(e2e_window_of "$pid")
  if [ -n "$main" ]; then
    check "$what: the box stands over the game's window" overlap $bx $by $bw $bh $(place_of "$main")
    # GL when memory is short can crash in the driver; the game's window has it.
    check "$what: the box's window is made without GL (visual $(visual_of "$box"), the game's window's $(visual_of "$main"))" \
      [ "$(visual_of "$box")" != "$(visual_of "$main")" ]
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
  if [ -w "$build" ] && [ "$manager" = none ] && command -v import > /dev/null 2>&1; then
    import -window root "$build/e2e_error_box.$program.png" 2> /dev/null
  fi

  case $closing in
    click)
      read -r _ cx cy <<< "$(echo "$out" | grep '^button ')"
      xdotool mousemove $((bx + cx)) $((by + cy)) click 1
      ;;
    close) wmctrl -i -c "$box" ;;
    *)
      # To whatever has the keyboard: the box must have taken it. Held long
      # enough for a frame of the title to see it, were it let through.
      xdotool keydown "$closing"
      sleep 0.2
      xdotool keyup "$closing"
      ;;
  esac
  check "$what: the box closes" gone_within 30
  park_pointer
  check "$what: the game goes on at its title (the closing did not reach it)" shows_title "$program.$manager"
  check "$what: its window still shows" [ -n "$(e2e_window_of "$pid")" ]
  # The keyboard is the game's again.
  xdotool key Escape
  ends_in_time "$what: ESC then ends the game" 50
done

# Return held down since before the start: the box stays while it is held and
# after it is let go, a press after that closes it, and the game is still at
# its title.
for manager in none openbox; do
  what="Return held from the start"
  [ "$manager" = none ] || what="$what under $manager"
  use_wm "$manager"
  keep_title shooter-360x480 "$manager"
  cp -f "$build/shooter-360x480" "$game/"
  xdotool keydown Return
  start_game "$game" shooter-360x480
  if ! box_shows "$what"; then
    xdotool keyup Return
    continue
  fi
  sleep 4
  check "$what: the box still stands after 4 s" [ -n "$(box_of)" ]
  xdotool keyup Return
  sleep 1
  check "$what: the box still stands once Return is let go" [ -n "$(box_of)" ]
  xdotool keydown Return
  sleep 0.2
  xdotool keyup Return
  check "$what: Return pressed then closes the box" gone_within 30
  check "$what: the game goes on at its title" shows_title "shooter-360x480.$manager"
  xdotool key Escape
  ends_in_time "$what: ESC then ends the game" 50
done

# Every window made on the screen's top level, and every change of the root's
# properties, as the X server itself orders them, in $tmp/windows.log: a mark
# set on the root stands in it where the server took it, whatever the clock.
# A hidden window, made and gone within milliseconds, is there too.
marks=0
mark() {  # its number in $marks
  local i
  if [ -z "$watcher" ]; then
    xev -root -event substructure -event property > "$tmp/windows.log" 2>&1 &
    watcher=$!
  fi
  marks=$((marks + 1))
  # Set until logged (the watcher may not listen yet): once it is, the
  # watcher has seen all the server did before.
  for ((i = 0; i < 100; i++)); do
    xprop -root -f "E2E_MARK_$marks" 8s -set "E2E_MARK_$marks" 1
    sleep 0.1
    grep -qF "(E2E_MARK_$marks)" "$tmp/windows.log" && return 0
  done
  echo "FAIL the watcher of the X server's windows logs nothing within 10 s"
  sed 's/^/  | /' "$tmp/windows.log"
  exit 1
}

# The windows that a client made between marks $1 and $2. The server hands
# each client ids of its own: those above the low 21 bits (Xvfb's 256
# clients), as window $3's.
windows_made() {  # mark, later mark, a window of the client
  local w
  for w in $(awk -v from="(E2E_MARK_$1)" -v to="(E2E_MARK_$2)" '
      index($0, to) && on { exit }
      index($0, from) { on = 1 }
      on && /^ *parent 0x[0-9a-f]*, window 0x/ { sub(/,$/, "", $4); print $4 }' "$tmp/windows.log"); do
    [ $((w >> 21)) -eq $(($3 >> 21)) ] && echo "$w"
  done
}

# Asked to end while the first of many boxes stands: the box gives way, no
# other shows (the old way took 13 s to flash the rest), and the game ends.
# Or asked once the first box has closed and before the next error: a signal
# the game raises itself as it opens the second picture has come, and nothing
# has looked for it yet; the next box must not stand either. Whenever the
# request comes, the game makes no window after it, hidden or shown (counted
# from a mark just before it).
pictures=$(cd "$build/IMAGE" && find . -type f | sed "s|^\./|$empty/IMAGE/|" | sort)
# how the game is asked to end, when, window manager
ends=(
  "TERM box none"
  "INT box none"
  "window box openbox"
  "TERM next none"
  "INT next none"
)
for c in "${ends[@]}"; do
  read -r how when manager <<< "$c"
  what="SIG$how"
  [ "$how" = window ] && what="the game's window closed through $manager"
  if [ "$when" = box ]; then
    what="no pictures, $what while the first box stands"
  else
    what="no pictures, $what once the first box has closed"
  fi
  use_wm "$manager"
  cp -f "$build/shooter-360x480" "$empty/"
  raise=()
  [ "$when" = next ] && raise=(LD_PRELOAD="$raiser" SIGNAL_AT_OPEN="$(kill -l "$how") 2 $empty/IMAGE/")
  start_game "$empty" shooter-360x480 "${raise[@]}"
  box_shows "$what" || continue
  main=$(e2e_window_of "$pid")
  mark
  from=$marks
  case $how.$when in
    *.next) xdotool key Return ;;
    window.*) wmctrl -i -c "$main" ;;
    *) kill -"$how" "$pid" ;;
  esac
  ends_in_time "$what: the game ends" 20
  check "$what: stderr still names every picture" \
    diff <(sed -n "s/^$title: $text \[\(.*\)\]\$/\1/p" "$log" | sort -u) <(echo "$pictures")
  # Everything the server did until the game ended is in the log.
  mark
  if [ -z "$main" ]; then
    check "$what: the game's window shows beside the box" false
    continue
  fi
  made=$(windows_made "$from" "$marks" "$main")
  check "$what: the game makes no window after the request ($(echo "$made" | grep -c .) made)" [ -z "$made" ]
  # A hidden box is gone within milliseconds; the title of one still there.
  for w in $(echo "$made" | head -n 5); do
    echo "  | $w $(xdotool getwindowname "$w" 2> /dev/null || echo "(gone)")"
  done
done

exit $fail
