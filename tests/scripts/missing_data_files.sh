#!/usr/bin/env bash
# The real program started in a folder without its pictures and sounds: each
# error box's copy on stderr names the file it looked for, so the user sees
# where. Then with a FIFO, a device or a folder in the place of some of them
# and of the user's font: each is refused at once and reported as a missing
# file is, and the game starts. Usage: missing_data_files.sh <build-dir>
set -u
build=$(cd "${1:-.}" && pwd)
source "$(dirname "$0")/check.bash"

# No display at all, so no box can show and wait for a click; a private lock
# folder, so a copy running elsewhere is never met. The timeout ends a game
# that runs on, and one that hangs.
run() {  # folder, extra environment...
  local folder=$1; shift
  mkdir -p "$tmp/runtime" && chmod 700 "$tmp/runtime"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SHOOTER_FONT XDG_RUNTIME_DIR="$tmp/runtime" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$@" \
    timeout 5 "$folder/shooter-360x480" 2> "$folder/err.txt"
}
picture_box="zoDraw::LoadObject : BMPファイルを読み込めません"
sound_box="zoSound::LoadObject : WAVEリソースが見つかりません"

bare="$tmp/bare"
mkdir "$bare" && cp "$build/shooter-360x480" "$bare/"
run "$bare"
boxes=$(grep -c "$picture_box" "$bare/err.txt")
named=$(grep -c "$picture_box \[$bare/IMAGE/[A-Za-z0-9_/]*\.BMP\]$" "$bare/err.txt")
check "a box for every picture ($boxes)" [ "$boxes" -gt 200 ]
check "each names its file in the program's folder ($named of $boxes)" [ "$named" -eq "$boxes" ]
check "the title picture among them" grep -q "\[$bare/IMAGE/TITLEC.BMP\]" "$bare/err.txt"
for sound in SHOT BOM; do
  check "the box for $sound.WAV names its file" grep -qxF "エラー発生: $sound_box [$bare/SOUND/$sound.WAV]" "$bare/err.txt"
done
check "no other sound box" [ "$(grep -c "zoSound::" "$bare/err.txt")" -eq 2 ]

# Everything in place, through links to the built files, but for these.
game="$tmp/game"
mkdir "$game" && cp "$build/shooter-360x480" "$game/"
for folder in IMAGE SOUND MIDI; do cp -rs "$build/$folder" "$game/"; done
planted=(IMAGE/COIN1.BMP IMAGE/COINBK1.BMP IMAGE/ZBAK1B.BMP IMAGE/TITLEC.BMP SOUND/SHOT.WAV SOUND/BOM.WAV)
rm -f "${planted[@]/#/$game/}"
mkfifo "$game/IMAGE/COIN1.BMP" "$game/SOUND/SHOT.WAV" "$game/FONT.TTF"
ln -s /dev/zero "$game/IMAGE/COINBK1.BMP"
ln -s /dev/null "$game/IMAGE/TITLEC.BMP"
ln -s /dev/zero "$game/SOUND/BOM.WAV"
mkdir "$game/IMAGE/ZBAK1B.BMP"
run "$game" SHOOTER_FONT="$game/FONT.TTF"
status=$?
check "the game starts and runs on (status $status, 124 when the timeout ended it)" [ "$status" -eq 124 ]
for file in "${planted[@]}"; do
  case "$file" in
    IMAGE/*) box=$picture_box ;;
    *) box=$sound_box ;;
  esac
  check "$file: the box of a missing file, naming it" grep -qxF "エラー発生: $box [$game/$file]" "$game/err.txt"
done
check "no other box" [ "$(grep -c "^エラー発生" "$game/err.txt")" -eq "${#planted[@]}" ]
check "the font is named, and the installed fonts stand in" grep -qxF \
  "shooter: SHOOTER_FONT=$game/FONT.TTF: no readable regular file; the installed fonts are used instead" \
  "$game/err.txt"
check "the credit lines have a font" bash -c "! grep -q 'no font for the credit lines' '$game/err.txt'"
exit $fail
