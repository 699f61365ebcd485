#!/usr/bin/env bash
# The real program started in a folder without its pictures and sounds: each
# error box's copy on stderr names the file it looked for, so the user sees
# where.
# Usage: missing_pictures.sh <build-dir>
set -u
build=$(cd "${1:-.}" && pwd)
tmp=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$tmp" "$runtime"' EXIT
fail=0
check() {  # description, condition...
  local what=$1; shift
  if "$@"; then echo "PASS $what"; else echo "FAIL $what"; fail=1; fi
}

cp "$build/shooter-360x480" "$tmp/"
# No display at all, so no box can show and wait for a click; a private lock
# folder, so a copy running elsewhere is never met.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" timeout 5 "$tmp/shooter-360x480" 2>"$tmp/err.txt"
boxes=$(grep -c 'zoDraw::LoadObject : BMPファイルを読み込めません' "$tmp/err.txt")
named=$(grep -c "zoDraw::LoadObject : BMPファイルを読み込めません \[$tmp/IMAGE/[A-Za-z0-9_/]*\.BMP\]$" "$tmp/err.txt")
check "a box for every picture ($boxes)" [ "$boxes" -gt 200 ]
check "each names its file in the program's folder ($named of $boxes)" [ "$named" -eq "$boxes" ]
check "the title picture among them" grep -q "\[$tmp/IMAGE/TITLEC.BMP\]" "$tmp/err.txt"
for sound in SHOT BOM; do
  check "the box for $sound.WAV names its file" \
    grep -qxF "エラー発生: zoSound::LoadObject : WAVEリソースが見つかりません [$tmp/SOUND/$sound.WAV]" "$tmp/err.txt"
done
check "no other sound box" [ "$(grep -c "zoSound::" "$tmp/err.txt")" -eq 2 ]
exit $fail
