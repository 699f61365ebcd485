#!/usr/bin/env bash
# The real program in a virtual X server: its window shows, holding no file
# open across an exec, a second copy leaves at once with status 0 while the
# first runs on, and ESC ends the first with status 0. Usage: e2e_xvfb.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
programs="${E2E_PROGRAMS:-shooter-360x480 shooter}"

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool
e2e_enter_xvfb "$0" "$build"

# A private lock directory, so no copy running outside the test is ever met,
# and no sound device is needed. The X and SDL libraries keep allocations to
# the end; their leaks are not the program's.
export XDG_RUNTIME_DIR="$tmp"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

first=""
cleanup() { end_program "$first"; }

# The files and folders process $1 holds open without close-on-exec, leaving
# out what it inherited from this script; one "fd path" a line.
open_across_exec() {  # pid
  local fd n target
  for fd in /proc/"$1"/fd/*; do
    n=${fd##*/}
    [ "$n" -gt 2 ] || continue
    target=$(readlink "$fd") || continue
    [ -f "$target" ] || [ -d "$target" ] || continue
    [ "$(readlink "/proc/$$/fd/$n" 2> /dev/null)" = "$target" ] && continue
    e2e_closes_on_exec "$1" "$n"
    [ $? -eq 1 ] && echo "$n $target"
  done
}

# Writes the X screen as a PNG beside the programs, for a look by eye, when
# the build is the tester's to write.
screenshot() {
  local out="$build/e2e_$1.png"
  [ -w "$build" ] || return 0
  [ -n "${E2E_FBDIR:-}" ] && [ -f "$E2E_FBDIR/Xvfb_screen0" ] || return 0
  command -v python3 > /dev/null 2>&1 || return 0
  python3 - "$E2E_FBDIR/Xvfb_screen0" "$out" << 'EOF' && echo "INFO: screenshot $out"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header, width, height, bpp, stride, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
if bpp != 32:
    sys.exit(1)
start = header + ncolors * 12
rows = []
for y in range(height):
    line = data[start + y * stride:start + y * stride + width * 4]
    px = bytearray(width * 3)
    px[0::3] = line[2::4]
    px[1::3] = line[1::4]
    px[2::3] = line[0::4]
    rows.append(b"\0" + bytes(px))
def chunk(kind, body):
    c = kind + body
    return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
EOF
}

for program in $programs; do
  exe="$build/$program"
  if [ ! -x "$exe" ]; then
    check "$program: executable exists" false
    continue
  fi
  log="$tmp/$program.log"
  "$exe" > "$log" 2>&1 &
  first=$!

  if ! e2e_wait_window "$first"; then
    if kill -0 "$first" 2> /dev/null; then
      check "$program: window \"$e2e_title\" shows within 15 s" false
      kill "$first" 2> /dev/null
      wait "$first" 2> /dev/null
    else
      wait "$first"
      check "$program: window \"$e2e_title\" shows (the program ended with status $?)" false
    fi
    first=""
    sed 's/^/  | /' "$log"
    continue
  fi
  check "$program: window \"$e2e_title\" shows" true
  leaked=$(open_across_exec "$first" | paste -sd,)
  check "$program: every file and folder it keeps open is closed on exec${leaked:+ (not: $leaked)}" \
    [ -z "$leaked" ]

  start=$SECONDS
  timeout 10 "$exe" > "$log.second" 2>&1
  second=$?
  took=$((SECONDS - start))
  check "$program: a second copy exits with 0 at once (status $second, $took s)" \
    [ "$second" -eq 0 -a "$took" -le 3 ]
  check "$program: the first copy keeps running" kill -0 "$first"

  screenshot "$program"

  e2e_check_esc_ends "$first" "$program"
  first=""
done

exit $fail
