#!/usr/bin/env bash
# The runner's exit statuses: an injected window failure ends the program at
# once with a message and status 1; a failure name it does not know, or a dump
# folder it cannot make, is a usage error (status 2) that names it; a dump
# folder that does not exist yet is made, parents and all.
set -u
build=$1
runner="$build/shooter-headless"
source "$(dirname "$0")/check.bash"

"$runner" --fail window --frames 5 --trace "$tmp/w.txt" 2>"$tmp/w.err"
status=$?
check "--fail window: status 1 (status $status)" [ "$status" -eq 1 ]
check "--fail window: the message names the window" \
  grep -qx 'shooter: cannot create the window: the failure "window" was injected' "$tmp/w.err"
check "--fail window: no frame runs" bash -c "! grep -q '^frame=' '$tmp/w.txt'"

for bad in windwo lost lost@ lost@x; do
  "$runner" --fail "$bad" --frames 5 --trace "$tmp/b.txt" 2>"$tmp/b.err"
  status=$?
  check "--fail $bad: status 2 (status $status)" [ "$status" -eq 2 ]
  check "--fail $bad: the message names it" grep -qF "unknown failure \"$bad\"" "$tmp/b.err"
  check "--fail $bad: nothing runs" bash -c "[ ! -s '$tmp/b.txt' ]"
done
"$runner" --fail audio --fail lost@2 --frames 3 2>"$tmp/ok.err"
status=$?
check "--fail audio --fail lost@2: known, status 0 (status $status)" [ "$status" -eq 0 ]

printf '3 key-down ESC\n' >"$tmp/esc.txt"
"$runner" --script "$tmp/esc.txt" --dump "$tmp/new/deeper/frames" --every 2
status=$?
count=$(ls "$tmp/new/deeper/frames" 2>/dev/null | grep -c '^frame_00000[02]\.bmp$')
check "--dump into a missing folder makes it: status $status, $count frames" \
  test "$status" -eq 0 -a "$count" -eq 2

touch "$tmp/plain"
"$runner" --script "$tmp/esc.txt" --dump "$tmp/plain/frames" 2>"$tmp/d.err"
status=$?
check "--dump under a file: status 2 (status $status)" [ "$status" -eq 2 ]
check "--dump under a file: the message names the folder" grep -qF "$tmp/plain/frames" "$tmp/d.err"
"$runner" --script "$tmp/esc.txt" --dump "$tmp/plain" 2>"$tmp/d2.err"
status=$?
check "--dump naming a file: status 2 (status $status)" [ "$status" -eq 2 ]
exit $fail
