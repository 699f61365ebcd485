#!/usr/bin/env bash
# Play allocates nothing: the runner without a trace, built with a counting
# operator new, goes through the title, stage 1 and the whole ending, and then
# through all of it again, while every allocation after start-up is counted.
# The same run with a trace must count some, or the counter would prove nothing.
set -u
build=$1
runner="$build/shooter-headless-counting"
source "$(dirname "$0")/check.bash"

cat >"$tmp/run.txt" <<'SCRIPT'
5 key-down ENTER
6 key-up ENTER
60 set-state 4
# the ending goes back to the title by itself near frame 3760
3800 key-down ENTER
3801 key-up ENTER
3850 key-down S
3851 key-up S
3852 key-down S
3853 key-up S
3900 key-down T
3901 key-up T
3950 set-state 4
4000 music-end
4200 music-end
7750 key-down ESC
SCRIPT

export SHOOTER_COUNT_FROM=1
"$runner" --script "$tmp/run.txt" --seed 7 2>"$tmp/quiet.err"
status=$?
check "run without a trace ends with status 0 (status $status)" [ "$status" -eq 0 ]
check "no allocation after start-up: $(cat "$tmp/quiet.err")" \
  grep -qx 'allocations from frame 1 on: 0 (frames -1 to -1)' "$tmp/quiet.err"

"$runner" --script "$tmp/run.txt" --seed 7 --trace "$tmp/trace.txt" 2>"$tmp/traced.err"
check "the counter counts the trace's lines: $(cat "$tmp/traced.err")" \
  bash -c "grep -q 'allocations from frame 1 on: [1-9]' '$tmp/traced.err'"
# The counted part went where the script says.
t="$tmp/trace.txt"
check "counted part has stage 1, the title again and the ending" bash -c "
  sed -n '/^frame=3799 /,\$p' '$t' > '$tmp/late.txt' &&
  grep -q '^event=state from=1 to=2' '$tmp/late.txt' &&
  grep -q '^event=state from=2 to=1' '$tmp/late.txt' &&
  grep -q '^event=state from=1 to=4' '$tmp/late.txt' &&
  grep -q '^event=state from=4 to=1' '$tmp/late.txt' &&
  grep -q '^event=music.*QTMU8.MID' '$tmp/late.txt' &&
  [ \$(grep -c '^event=text' '$tmp/late.txt') -ge 7 ]"
exit $fail
