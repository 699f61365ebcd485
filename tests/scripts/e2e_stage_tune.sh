#!/usr/bin/env bash
# The real program with a stage tune that ends at once (one track holding only
# its end mark, the obvious way to mute the music; notes at a tempo of 1
# microsecond a quarter note, 48 of them or more than the synthesizer has
# voices) or that holds more notes at one instant than the synthesizer can
# play in time (refused, and named on stderr): after Enter the stage's frames
# run, ESC ends the program within a second, so do SIGTERM and SIGINT, and
# stderr stays small. And the game's own tune, heard from a folder whose name
# holds quotation marks, and played with a soundfont of the player's whose
# path holds ':' and ';', or with the installed one in place of the player's
# that the synthesizer refuses. Usage: e2e_stage_tune.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
programs="${E2E_PROGRAMS:-shooter-360x480 shooter}"

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool
e2e_enter_xvfb "$0" "$build"

export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

running=""
cleanup() { end_program "$running"; }
lacks() { ! grep -q "$@"; }

# The tunes, as standard MIDI files.
header='MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
printf "$header"'\x00\x00\x00\x04\x00\xff\x2f\x00' > "$tmp/zero.mid"
{
  printf "$header"'\x00\x00\x01\xbe'
  printf '\x00\xff\x51\x03\x00\x00\x01\x00\xc0\x00'
  for ((k = 48; k < 96; k++)); do
    printf "\\x00\\x90\\x$(printf %02x $k)\\x64\\x81\\x70\\x80\\x$(printf %02x $k)\\x00"
  done
  printf '\x00\xff\x2f\x00'
} > "$tmp/tempo1.mid"
# A format 0 file around the track in $1.
smf() {  # track file
  local n
  n=$(wc -c < "$1")
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
  printf "\\x$(printf %02x $((n >> 24)))\\x$(printf %02x $((n >> 16 & 255)))"
  printf "\\x$(printf %02x $((n >> 8 & 255)))\\x$(printf %02x $((n & 255)))"
  cat "$1"
}
{
  printf '\x00\xff\x51\x03\x00\x00\x01\x00\xc0\x00'
  for ((i = 0; i < 1000; i++)); do
    printf -v k %02x $((48 + i % 48))
    printf "\\x00\\x90\\x$k\\x64\\x81\\x70\\x80\\x$k\\x00"
  done
  printf '\x00\xff\x2f\x00'
} > "$tmp/voices.trk"
smf "$tmp/voices.trk" > "$tmp/voices.mid"
{
  printf '\x00\x90\x3c\x64\x00\x3c\x00'
  for ((i = 1; i < 5000; i++)); do
    printf -v k %02x $((36 + i % 60))
    printf "\\x00\\x$k\\x64\\x00\\x$k\\x00"
  done
  printf '\x00\xff\x2f\x00'
} > "$tmp/dense.trk"
smf "$tmp/dense.trk" > "$tmp/dense.mid"

# A program folder: the executable beside the pictures and sounds of the
# build, with the tune in place of the stage's.
make_folder() {  # folder, program, tune
  mkdir -p "$1/MIDI"
  cp "$build/$2" "$1/"
  ln -s "$build/IMAGE" "$1/IMAGE"
  ln -s "$build/SOUND" "$1/SOUND"
  cp "$build/MIDI/QTMU8.MID" "$1/MIDI/"
  cp "$3" "$1/MIDI/QTMU1.MID"
}

# Starts the program, presses Enter on the title and checks that the screen
# still changes a second and a half later, that is, frames run.
start_stage() {  # folder, program, label
  # A job started in the background by a script ignores SIGINT, unless told.
  env --default-signal=INT "$1/$2" > /dev/null 2> "$1/stderr" &
  running=$!
  if ! e2e_wait_window "$running"; then
    check "$3: window shows" false
    sed 's/^/  | /' "$1/stderr"
    return 1
  fi
  e2e_press_enter
  sleep 1.5
  cp "$E2E_FBDIR/Xvfb_screen0" "$tmp/before"
  sleep 0.3
  check "$3: the stage's frames run after Enter" bash -c "! cmp -s '$tmp/before' '$E2E_FBDIR/Xvfb_screen0'"
  return 0
}

end_with() {  # how (ESC, TERM or INT), folder, label
  local t0=$SECONDS
  case $1 in
    ESC) xdotool key Escape > /dev/null 2>&1 ;;
    *) kill -"$1" "$running" ;;
  esac
  status=-1
  if wait_exit "$running" 10; then
    check "$3: $1 ends it within a second with status 0 (status $status)" [ "$status" -eq 0 ]
  else
    check "$3: $1 ends it within a second" false
    kill -KILL "$running" 2> /dev/null
    wait "$running" 2> /dev/null
  fi
  running=""
  local size
  size=$(wc -c < "$2/stderr")
  check "$3: stderr stays small ($size bytes)" [ "$size" -lt 65536 ]
}

for program in $programs; do
  for tune in zero tempo1 voices dense; do
    for how in ESC TERM INT; do
      # The signals once, on the first program.
      [ "$how" != ESC ] && [ "$program" != "${programs%% *}" ] && continue
      folder="$tmp/$program-$tune-$how"
      make_folder "$folder" "$program" "$tmp/$tune.mid"
      label="$program, $tune tune, $how"
      start_stage "$folder" "$program" "$label" && end_with "$how" "$folder" "$label"
      if [ "$tune" = dense ]; then
        check "$label: the tune is refused, named on stderr" grep -q "QTMU1.MID: .*real time" "$folder/stderr"
      fi
      rm -rf "$folder"
    done
  done
done

# The game's own tune played from $1 with the disk output recording the mix:
# it is opened and heard, and neither it nor a soundfont is refused, unless
# $refused says why the player's soundfont is: then stderr names it once by
# its path with that reason. $3, when given, runs while the stage plays.
check_heard() {  # folder, label, [command]
  rm -f "$tmp/mix.raw"
  if SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/mix.raw" start_stage "$1" "$program" "$2"; then
    [ -z "${3:-}" ] || "$3"
    end_with ESC "$1" "$2"
  fi
  check "$2: no tune is refused" bash -c "! grep 'not opened' '$1/stderr'"
  if [ -z "${refused:-}" ]; then
    check "$2: no soundfont is refused" bash -c "! grep -i 'soundfont' '$1/stderr'"
  else
    # Lines on soundfonts, and of them the one expected.
    local lines="$(grep -c -i soundfont "$1/stderr") $(grep -c -F -- "SHOOTER_SOUNDFONT=$SHOOTER_SOUNDFONT: $refused" \
      "$1/stderr")"
    check "$2: stderr names the soundfont once by its path, $refused ($lines)" [ "$lines" = "1 1" ]
    # Nor a library's own lines, empty or GLib's "** (process:...)".
    check "$2: nothing names its open file" lacks -e /proc/self/fd -e '^$' -e '^\*\*' "$1/stderr"
  fi
  local level
  level=$(od -An -v -t d2 -w2 "$tmp/mix.raw" 2> /dev/null |
    awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a; s += a * a; n++ }
         END { printf "%d %d", m, n ? sqrt(s / n) : 0 }')
  check "$2: the stage's tune is heard (peak, RMS: ${level:-none})" [ "${level%% *}" -gt 1000 ]
}

# From a folder whose name holds quotation marks.
program=${programs%% *}
folder="$tmp/dir with \"quote\""
make_folder "$folder" "$program" "$build/MIDI/QTMU1.MID"
check_heard "$folder" "$program from a folder with a quotation mark"
rm -rf "$folder"

# With the player's soundfont, whatever its name holds: one file, never split
# at the ':' and ';' that separate the mixer's own list. The game holds that
# very file open, close-on-exec, for the synthesizer, so a FIFO named as the
# part before the ':' is never opened and the stage starts.
installed=""
for f in /usr/share/sounds/sf3/default-GM.sf3 /usr/share/sounds/sf2/default-GM.sf2 \
  /usr/share/sounds/sf2/TimGM6mb.sf2; do
  [ -f "$f" ] && installed=$f && break
done
check "a soundfont is installed (timgm6mb-soundfont)" [ -n "$installed" ]
holds_soundfont() {
  local fd
  for fd in /proc/"$running"/fd/*; do
    [ "$(readlink "$fd")" = "$SHOOTER_SOUNDFONT" ] || continue
    e2e_closes_on_exec "$running" "${fd##*/}" && return 0
  done
  return 1
}
check_holds_soundfont() {
  check "$label: the soundfont is held open, close-on-exec" holds_soundfont
}
mkfifo "$tmp/fifo"
for font in "GM;GS v1:2/x.sf2" "fifo:/x.sf2"; do
  mkdir -p "$tmp/${font%/*}"
  [ -n "$installed" ] && cp "$installed" "$tmp/$font"
  folder="$tmp/$program-soundfont"
  make_folder "$folder" "$program" "$build/MIDI/QTMU1.MID"
  label="$program with SHOOTER_SOUNDFONT=.../$font"
  SHOOTER_SOUNDFONT="$tmp/$font" check_heard "$folder" "$label" check_holds_soundfont
  rm -rf "$folder"
done

# A soundfont whose header and length are right but whose presets the
# synthesizer refuses, in a folder whose name holds a space.
mkdir -p "$tmp/sound fonts"
broken="$tmp/sound fonts/broken.sf2"
if [ -n "$installed" ]; then
  cp "$installed" "$broken"
  at=$(LC_ALL=C grep -obUa phdr "$broken" | head -n 1)
  printf XXXX | dd of="$broken" bs=1 seek="${at%%:*}" conv=notrunc status=none
fi
folder="$tmp/$program-soundfont"
make_folder "$folder" "$program" "$build/MIDI/QTMU1.MID"
SHOOTER_SOUNDFONT="$broken" refused="the synthesizer refuses it" \
  check_heard "$folder" "$program with a soundfont of broken presets"
rm -rf "$folder"

exit $fail
