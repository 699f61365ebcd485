#!/usr/bin/env bash
# Whole-game runs with a fixed script and seed, compared with the traces kept
# in tests/golden/ (every 10th or 30th frame line, every state change and music
# command): any change in what the game does shows as a difference. After a
# deliberate change, look at the difference, then rewrite the files with
# SHOOTER_GOLDEN_UPDATE=1.
#   stage1_start   600 frames of stage 1: the ship held still before clock 150,
#                  then steered right with the main shot held
#   boss_fights    O, then the ship swept left and right with the main shot and
#                  the missiles held, through both boss fights and the ending
# Beside the comparison, what the runs must show: the ship still before clock
# 150 and moving after it, shots in the air, both bosses shot down before their
# time-outs with dozens of bullets in the air, and without O the same play
# losing energy to the bullets.
set -u
build=$1
golden="$(cd "$(dirname "$0")/../golden" && pwd)"
source "$(dirname "$0")/check.bash"

run() {  # name, frames, keep every Nth frame line, script-file
  local name=$1 frames=$2 every=$3 script=$4
  "$build/shooter-headless" --script "$script" --seed 1000 --frames "$frames" --trace "$tmp/$name.full"
  # Music commands name the program's folder, which is wherever the build is.
  awk -v n="$every" -v dir="$(cd "$build" && pwd)/" '
       /^frame=/ { split($1, f, "="); if (f[2] % n == 0) print; next }
       /^event=(state|music) / { i = index($0, dir); if (i) $0 = substr($0, 1, i - 1) "<program folder>/" substr($0, i + length(dir)); print }' \
    "$tmp/$name.full" >"$tmp/$name.trace"
  if [ -n "${SHOOTER_GOLDEN_UPDATE:-}" ]; then
    cp "$tmp/$name.trace" "$golden/$name.trace"
    echo "UPDATED $golden/$name.trace"
  fi
  check "$name matches its golden trace" same_trace "$name"
}

same_trace() {  # name; shows the start of the difference when there is one
  diff -q "$golden/$1.trace" "$tmp/$1.trace" >/dev/null 2>&1 && return 0
  diff "$golden/$1.trace" "$tmp/$1.trace" | head -n 20 | sed 's/^/  | /'
  return 1
}

field() {  # file, field name -> the field's values, one per frame line
  awk -v k="$2" '/^frame=/ { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == k) print kv[2] } }' "$1"
}

# ---- 600 frames of stage 1 --------------------------------------------------
cat >"$tmp/start.txt" <<'SCRIPT'
5 key-down ENTER
6 key-up ENTER
40 key-down RIGHT
40 key-down C
SCRIPT
run stage1_start 606 10 "$tmp/start.txt"
s="$tmp/stage1_start.full"
still=$(awk '/^frame=/ && / state=2 / { split($8, c, "="); if (c[2] + 0 < 150) print $11 }' "$s" | sort -u)
check "the ship stands still before clock 150 (at $still)" [ "$still" = "ship=290.00,400.00" ]
moved=$(grep '^frame=600 ' "$s" | sed 's/.* ship=\([0-9.]*\),.*/\1/')
check "and flies right after it (x ${moved:-?})" awk -v x="${moved:-0}" 'BEGIN { exit !(x > 290) }'
shots=$(field "$s" shots | sort -n | tail -1)
check "C held puts shots in the air (up to ${shots:-0})" [ "${shots:-0}" -ge 10 ]

# ---- both boss fights, swept ------------------------------------------------
{
  printf '5 key-down O\n6 key-up O\n10 key-down ENTER\n11 key-up ENTER\n40 key-down C\n40 key-down N\n'
  for ((f = 40; f < 30000; f += 240)); do
    printf '%d key-down RIGHT\n%d key-up RIGHT\n%d key-down LEFT\n%d key-up LEFT\n' \
      "$f" $((f + 120)) $((f + 120)) $((f + 240))
  done
} >"$tmp/sweep.txt"
run boss_fights 12000 30 "$tmp/sweep.txt"
b="$tmp/boss_fights.full"
check "states 1, 2, 3, 4 in order" \
  bash -c "[ \"\$(grep '^event=state' '$b' | sed 's/.*to=//' | tr '\n' ' ')\" = '1 2 3 4 ' ]"
# The clock of the last frame of each stage: below the time-out.
last_clock() { awk -v s="state=$1" '/^frame=/ && $0 ~ " "s" " { split($8, c, "="); v = c[2] } END { print v }' "$b"; }
c1=$(last_clock 2); c2=$(last_clock 3)
check "stage-1 boss shot down before its time-out (clock ${c1:-?})" awk -v c="${c1:-99999}" 'BEGIN { exit !(c < 10000) }'
check "stage-2 boss shot down before its time-out (clock ${c2:-?})" awk -v c="${c2:-99999}" 'BEGIN { exit !(c < 11000) }'
most() { awk -v s="state=$1" '/^frame=/ && $0 ~ " "s" " { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "bullets" && kv[2] + 0 > m) m = kv[2] + 0 } } END { print m + 0 }' "$b"; }
n1=$(most 2); n2=$(most 3)
check "dozens of bullets in the stage-1 fight (up to $n1)" [ "$n1" -ge 36 ]
check "dozens of bullets in the stage-2 fight (up to $n2)" [ "$n2" -ge 36 ]

# ---- the same play without O ------------------------------------------------
grep -v ' O$' "$tmp/sweep.txt" >"$tmp/mortal.txt"
"$build/shooter-headless" --script "$tmp/mortal.txt" --seed 1000 --frames 8000 --trace "$tmp/mortal.full"
low=$(field "$tmp/mortal.full" energy | sort -n | head -1)
check "without O the bullets cost energy (down to ${low:-?})" [ "${low:-999}" -lt 999 ]
exit $fail
