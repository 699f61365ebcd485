#!/usr/bin/env bash
# A whole run of the headless runner: the title, Enter into stage 1 with the
# 26-step transition, T back to the title (which resets the music counter),
# the ending (reached through the test hook) playing its
# scenes on the clock and returning to the title, then ESC.
set -u
build=$1
source "$(dirname "$0")/check.bash"

cat >"$tmp/run.txt" <<'SCRIPT'
5 key-down ENTER
6 key-up ENTER
58 key-down T
59 key-up T
60 set-state 4
4000 key-down ESC
SCRIPT
"$build/shooter-headless" --script "$tmp/run.txt" --seed 1000 --trace "$tmp/trace.txt"
status=$?
t="$tmp/trace.txt"
check "exit status 0" [ "$status" -eq 0 ]
check "no error box" bash -c "! grep -q '^event=box' '$t'"
check "title first" bash -c "grep -m1 '^frame=0 ' '$t' | grep -q 'state=1 entered=1'"
check "Enter starts stage 1" bash -c "grep -q '^event=state from=1 to=2' '$t'"
check "stage 1 entered on frame 6" bash -c "grep -q '^frame=6 .*state=2 entered=1' '$t'"
check "hiscore 500 at start" bash -c "grep -m1 '^frame=' '$t' | grep -q 'hiscore=500'"
check "ending plays its music" bash -c "grep -q '^event=music.*QTMU8.MID' '$t'"
check "ending returns to the title" bash -c "grep -q '^event=state from=4 to=1' '$t'"
# 1101 clock units at 18 a second: about 61 s, 3670 frames at 60 Hz.
back=$(grep -n '^event=state from=4 to=1' "$t" | head -1 | cut -d: -f1)
last=$(head -n "${back:-1}" "$t" | grep '^frame=' | tail -1 | sed 's/^frame=\([0-9]*\).*/\1/')
check "ending lasts about 61 seconds (left after frame ${last:-?})" \
  bash -c "[ ${last:-0} -ge 3700 ] && [ ${last:-0} -le 3760 ]"
check "credit lines printed" bash -c "[ \$(grep -c '^event=text' '$t') -ge 7 ]"
exit $fail
