#!/usr/bin/env bash
# The error box under SDL's Wayland driver, in weston (its pixman renderer)
# shown through its X11 backend in a private Xvfb. Wayland has no framebuffer
# of the window system's own, and the box must still show: a picture that is
# no picture gets its box, found by its pixels anywhere on the screen (no
# Wayland window can be asked for its place) as the game's text path composes
# it. Return closes it: its pixels go, the game runs on and shows its title as
# under X11, until ESC ends it with status 0. The driver is chosen by
# SDL_VIDEODRIVER, and by the game itself where only WAYLAND_DISPLAY is set.
# Two such pictures get their boxes one after the other. SIGTERM while a box
# stands ends the game at once with status 0. A box that cannot be drawn (the
# player's SDL_FRAMEBUFFER_ACCELERATION=0 there) names its own reason on
# stderr, not an earlier error of SDL's. Usage: e2e_error_box_wayland.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool weston
E2E_SCREEN=1280x1024x24 e2e_enter_xvfb "$0" "$build"

e2e_private_session
title="エラー発生"
text="zoDraw::LoadObject : BMPファイルを読み込めません"
program=shooter-360x480
socket=shooter-e2e
# weston's output, at the X screen's top left.
output_w=1024
output_h=768

# A picture that is no picture, and a folder with two of them.
game="$tmp/game"
mkdir "$game"
for folder in IMAGE SOUND MIDI; do cp -rs "$build/$folder" "$game/"; done
rm "$game/IMAGE/COIN1.BMP"
printf 'these bytes are no picture\n' > "$game/IMAGE/COIN1.BMP"
cp "$build/$program" "$game/"
two="$tmp/two"
cp -r "$game" "$two"
rm "$two/IMAGE/ZFIRE2.BMP"
printf 'nor these, a line longer than the first picture'"'"'s\n' > "$two/IMAGE/ZFIRE2.BMP"

pid=""
compositor=""
holder=""
cleanup() { end_program "$pid" "$compositor" "$holder"; }

# A client that stays: an X server whose last client leaves resets, and the
# pointer goes back to the screen's centre.
xdotool sleep 3600 &
holder=$!

# The title under X11, where the window's place can be asked for: the screen
# in $tmp/title and the window's "X Y WIDTH HEIGHT" in $reference.
env --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER "$build/$program" > "$tmp/x11.log" 2>&1 &
pid=$!
if ! e2e_wait_window "$pid"; then
  echo "FAIL $program shows no window for its title under X11"
  sed 's/^/  | /' "$tmp/x11.log"
  exit 1
fi
e2e_settled_screen "$tmp/title"
eval "$(xdotool getwindowgeometry --shell "$window")"
reference="$X $Y $WIDTH $HEIGHT"
end_program "$pid"
pid=""

cat > "$tmp/weston.ini" << EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
EOF
weston --config="$tmp/weston.ini" --backend=x11-backend.so --use-pixman --width=$output_w --height=$output_h \
  --socket=$socket > "$tmp/weston.log" 2>&1 &
compositor=$!
output=""
for ((i = 0; i < 100; i++)); do
  output=$(xdotool search --class '^Weston Compositor$' 2> /dev/null | head -n 1)
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -n "$output" ] && break
  kill -0 "$compositor" 2> /dev/null || break
  sleep 0.1
done
if [ -z "$output" ] || [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
  echo "FAIL weston serves no display within 10 s"
  sed 's/^/  | /' "$tmp/weston.log"
  exit 1
fi
# Its desktop shell sets up the background a moment later.
sleep 1
# weston draws a pointer of its own, at 100,100 until the X pointer moves
# over its output; the output's last pixel is one no window it places covers.
xdotool mousemove $((output_w - 1)) $((output_h - 1))

# Keys go to weston's X window, and weston hands them on.
press() {  # key
  xdotool windowfocus "$output" 2> /dev/null
  xdotool keydown "$1"
  sleep 0.2
  xdotool keyup "$1"
}

# Whether the box about file $1 shows whole on the screen, as the game's text
# path composes it: "box X Y WIDTH HEIGHT" on $found's first line.
box_seen() {  # file
  cp "$screen_file" "$tmp/now"
  found=$("$build/message_box_expected" --find "$tmp/now" $output_w $output_h "$title" "$text" "$1")
}

# Waits up to 15 s for the box about file $2; false, after a failed check,
# when none shows.
box_shows() {  # what, file
  local i
  for ((i = 0; i < 150; i++)); do
    if box_seen "$2"; then
      check "$1: the box shows, pixel for pixel ($(head -n 1 <<< "$found"))" true
      return 0
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  check "$1: the box shows within 15 s, pixel for pixel" false
  echo "$found" | sed 's/^/  | /'
  sed 's/^/  | /' "$log"
  end_program "$pid"
  pid=""
  return 1
}

# Presses Return and checks that the box about file $2 goes within 3 s.
closes_by_return() {  # what, file
  local i
  press Return
  for ((i = 0; i < 30; i++)); do
    if ! box_seen "$2"; then
      check "$1: Return closes the box" true
      return 0
    fi
    sleep 0.1
  done
  check "$1: Return closes the box within 3 s" false
}

# Whether the screen shows the title as the X11 window showed it.
shows_title() {
  local x y width height out same
  e2e_settled_screen "$tmp/now"
  read -r x y width height <<< "$reference"
  out=$("$build/screen_match" "$tmp/title" "$x" "$y" "$tmp/now" find "$width" "$height")
  same=$?
  echo "$out" | sed 's/^/  | /'
  return $same
}

start_game() {  # folder, env...
  local folder=$1
  shift
  log="$tmp/game.$RANDOM.log"
  env "$@" "$folder/$program" > "$log" 2>&1 &
  pid=$!
}

# The title after the boxes, the keyboard the game's again.
goes_on_to_title() {  # what
  check "$1: the game still runs" kill -0 "$pid"
  check "$1: the game goes on at its title (Return did not reach it)" shows_title
  press Escape
  e2e_check_ends "$pid" "$1: ESC then ends the game" 50 || sed 's/^/  | /' "$log"
  pid=""
}

# label, then how the Wayland driver is chosen: by name, or by the game where
# the environment names only a Wayland display.
chosen=(
  "SDL_VIDEODRIVER=wayland|SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$socket"
  "only WAYLAND_DISPLAY set|--unset=DISPLAY WAYLAND_DISPLAY=$socket"
)
for c in "${chosen[@]}"; do
  what=${c%%|*}
  start_game "$game" ${c#*|}
  box_shows "$what" "$game/IMAGE/COIN1.BMP" || continue
  check "$what: stderr keeps its line, naming the file" \
    grep -qxF "$title: $text [$game/IMAGE/COIN1.BMP]" "$log"
  check "$what: stderr says nothing of a box not shown" \
    bash -c '! grep -F "box not shown" "$1"' _ "$log"
  # For a look by eye, where ImageMagick is there.
  if [ -w "$build" ] && command -v convert > /dev/null 2>&1; then
    convert "xwd:$tmp/now" "$build/e2e_error_box_wayland.png" 2> /dev/null
  fi
  closes_by_return "$what" "$game/IMAGE/COIN1.BMP"
  goes_on_to_title "$what"
done

what="two pictures that are no pictures"
start_game "$two" SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$socket
for file in COIN1.BMP ZFIRE2.BMP; do
  box_shows "$what, $file" "$two/IMAGE/$file" || break
  closes_by_return "$what, $file" "$two/IMAGE/$file"
done
[ -n "$pid" ] && goes_on_to_title "$what"

what="SIGTERM while the box stands"
start_game "$game" SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$socket
if box_shows "$what" "$game/IMAGE/COIN1.BMP"; then
  kill -TERM "$pid"
  e2e_check_ends "$pid" "$what: the game ends" 20 || sed 's/^/  | /' "$log"
  pid=""
fi

# A box that cannot be drawn: SDL gives no reason of its own, and an error of
# its from earlier (the music's, for one) names something else.
what="SDL_FRAMEBUFFER_ACCELERATION=0"
start_game "$game" SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$socket SDL_FRAMEBUFFER_ACCELERATION=0
for ((i = 0; i < 150; i++)); do
  grep -q "box not shown" "$log" && break
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
check "$what: stderr names why the game's own box is not shown" \
  grep -qxF "(the game's own box not shown: the video driver gives its window nothing to draw on)" "$log"
grep "box not shown" "$log" | sed 's/^/  | /'
end_program "$pid"
pid=""

exit $fail
