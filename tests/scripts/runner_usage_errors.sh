#!/usr/bin/env bash
# The runner never reports success when it could not do its job: a trace it
# cannot write (also once the run has begun, or only at the close), a dump
# folder it cannot write into, a script or an assets folder it cannot use and
# a value an option cannot take each end with status 2 and a message naming
# the path or the value.
set -u
build=$1
runner="$build/shooter-headless"
source "$(dirname "$0")/check.bash"

expect_refused() {  # what, expected text of the message, runner arguments...
  local what=$1 text=$2; shift 2
  # The timeout only keeps a runner that reads without end from hanging the test.
  timeout 20 "$runner" "$@" 2>"$tmp/err.txt" >"$tmp/out.txt" </dev/null
  local status=$?
  check "$what: status 2 (status $status)" [ "$status" -eq 2 ]
  check "$what: the message names it: $(head -c 200 "$tmp/err.txt")" grep -qF -- "$text" "$tmp/err.txt"
}

# /dev/full takes the open and fails the writes.
expect_refused "--trace /dev/full" "cannot write the trace /dev/full" --frames 300 --trace /dev/full
"$runner" --frames 300 --trace - 2>"$tmp/err.txt" >/dev/full
status=$?
check "--trace - into a full device: status 2 (status $status)" [ "$status" -eq 2 ]
check "--trace - into a full device: the message says so" \
  grep -qF "cannot write the trace to standard output" "$tmp/err.txt"
# A few lines fit the buffer and fail only when it is flushed at the end.
expect_refused "--trace /dev/full, one frame" "cannot write the trace /dev/full" --frames 1 --trace /dev/full
expect_refused "--trace into a missing folder" "$tmp/none/trace.txt" --frames 1 --trace "$tmp/none/trace.txt"

# A folder that exists but takes no files, whoever runs the test (root too).
expect_refused "--dump /proc/self" "/proc/self/frame_000000.bmp" --frames 300 --dump /proc/self --trace -
check "--dump /proc/self: the run stops at the failed picture" \
  bash -c "[ \$(grep -c '^frame=' '$tmp/out.txt') -eq 1 ]"

# Option, value, what the message must hold. A script is read only from a
# regular file: a device that never ends or a FIFO nobody writes is refused.
mkdir "$tmp/folder"
touch "$tmp/file.txt"
mkfifo "$tmp/fifo"
while IFS='|' read -r option value text; do
  expect_refused "$option $value" "$text" --frames 3 "$option" "$value"
done <<EOF
--frames|0|--frames needs a count of 1 or more, not "0"
--every|0|--every needs a count of 1 or more, not "0"
--every|-5|--every needs a count of 1 or more, not "-5"
--refresh|0|--refresh needs a rate of 1 to 1000 Hz, not "0"
--refresh|1001|--refresh needs a rate of 1 to 1000 Hz, not "1001"
--seed|12x|--seed needs a number of seconds, not "12x"
--assets|$tmp/missing|--assets names no folder: $tmp/missing
--assets|$tmp/file.txt|--assets names no folder: $tmp/file.txt
--script|$tmp/folder|cannot read script $tmp/folder: it is a folder
--script|$tmp/missing.txt|cannot read script $tmp/missing.txt
--script|/dev/zero|cannot read script /dev/zero: it is not a regular file
--script|$tmp/fifo|cannot read script $tmp/fifo: it is not a regular file
EOF
"$runner" --frames 1 --trace "$tmp/one.txt"
status=$?
check "--frames 1: status 0, one frame line (status $status)" \
  bash -c "[ $status -eq 0 ] && [ \$(grep -c '^frame=' '$tmp/one.txt') -eq 1 ]"

# Scripts need not be in frame order; events of one frame keep the file's
# order (10: LEFT pressed and released, 20: RIGHT released, then pressed).
printf '1 set-state 4\n10 key-down LEFT\n10 key-up LEFT\n20 key-up RIGHT\n20 key-down RIGHT\n30 music-end\n40 key-up RIGHT\n' \
  >"$tmp/ordered.txt"
printf '40 key-up RIGHT\n20 key-up RIGHT\n30 music-end\n10 key-down LEFT\n20 key-down RIGHT\n1 set-state 4\n10 key-up LEFT\n' \
  >"$tmp/shuffled.txt"
"$runner" --script "$tmp/ordered.txt" --frames 50 --trace "$tmp/ordered.trace"
"$runner" --script "$tmp/shuffled.txt" --frames 50 --trace "$tmp/shuffled.trace"
check "a script out of frame order runs as the ordered one" cmp -s "$tmp/ordered.trace" "$tmp/shuffled.trace"
ship_at() { grep "^frame=$1 " "$tmp/shuffled.trace" | sed 's/.* ship=\([^ ]*\) .*/\1/'; }
check "LEFT down and up in frame 10 never moves the ship, RIGHT held from 20 does" \
  bash -c "[ '$(ship_at 19)' = 290.00,400.00 ] && [ '$(ship_at 39)' != 290.00,400.00 ]"
exit $fail
