#!/usr/bin/env bash
# The headless runner: ESC before frame 5 gives five frame lines and status 0;
# a malformed script line is refused with status 2.
set -u
build=$1
runner="$build/shooter-headless"
source "$(dirname "$0")/check.bash"

printf '# press ESC\n5 key-down ESC\n' >"$tmp/esc.txt"
"$runner" --script "$tmp/esc.txt" --trace "$tmp/trace.txt"
status=$?
frames=$(grep -c '^frame=' "$tmp/trace.txt")
check "esc: 5 frames, status 0 (status $status, $frames frames)" [ "$status" -eq 0 -a "$frames" -eq 5 ]
check "esc: no error box" bash -c "! grep '^event=box' '$tmp/trace.txt'"

# Presented frames kept as pictures: frames 0, 2 and 4 of five.
mkdir "$tmp/dump"
"$runner" --script "$tmp/esc.txt" --dump "$tmp/dump" --every 2
count=$(ls "$tmp/dump" | grep -c '^frame_00000[024]\.bmp$')
size=$(stat -c %s "$tmp/dump/frame_000000.bmp" 2>/dev/null || echo 0)
check "frames dumped ($count files, first $size bytes)" [ "$count" -eq 3 -a "$size" -eq $((54 + 640 * 480 * 3)) ]

printf '1 key-down ESC\n2 jump\n' >"$tmp/bad.txt"
"$runner" --script "$tmp/bad.txt" 2>"$tmp/err.txt"
status=$?
check "malformed line refused (status $status, $(cat "$tmp/err.txt"))" \
  bash -c "[ '$status' -eq 2 ] && grep -q ':2:' '$tmp/err.txt'"

# Windowed layouts keep running while another program is active.
printf '2 activate 0\n' >"$tmp/inactive.txt"
"$build/shooter-headless-360x480" --script "$tmp/inactive.txt" --frames 6 --trace "$tmp/w.txt"
frames=$(grep -c '^frame=' "$tmp/w.txt")
check "windowed runs while inactive ($frames frames)" [ "$frames" -eq 6 ]
# The earlier revision's limiter: frames at least one 60th of a second apart.
"$build/shooter-headless-2011" --script "$tmp/esc.txt" --refresh 120 --trace "$tmp/r.txt"
status=$?
gaps=$(grep '^frame=' "$tmp/r.txt" | sed 's/.* ms=\([0-9]*\).*/\1/' |
  awk 'NR > 1 && $1 - prev < 16 { short++ } { prev = $1 } END { print short + 0 }')
frames=$(grep -c '^frame=' "$tmp/r.txt")
check "2011 limiter paces frames (status $status, $frames frames, $gaps short gaps)" \
  [ "$status" -eq 0 -a "$frames" -eq 5 -a "$gaps" -eq 0 ]
exit $fail
