#!/usr/bin/env bash
# The whole game with nobody playing: O on the title (no death), Enter, nothing
# else. Each boss is destroyed by its time-out, the ending runs out and the
# title comes back. The states follow 1, 2, 3, 4, 1 and each lasts, on the
# virtual clock, what the stage clocks imply:
#   stage 1: clock 10000 at 20 a second, then the defeat run twice a frame for
#            3.5 s: 503.5 s
#   stage 2: clock 11000 at 18 a second, then 3.5 s: 614.6 s
#   ending:  clock 1101 at 18 a second: 61.2 s
set -u
build=$1
source "$(dirname "$0")/check.bash"

cat >"$tmp/run.txt" <<'SCRIPT'
5 key-down O
6 key-up O
10 key-down ENTER
11 key-up ENTER
SCRIPT
# The frame limit ends the run once the title is back.
"$build/shooter-headless" --script "$tmp/run.txt" --seed 1000 --frames 72000 --trace "$tmp/trace.txt"
status=$?
t="$tmp/trace.txt"
check "exit status 0" [ "$status" -eq 0 ]
check "no error box" bash -c "! grep -q '^event=box' '$t'"

# The state changes in order, with the virtual clock of the frame before each.
awk '
  /^frame=/ { for (i = 1; i <= NF; i++) if ($i ~ /^ms=/) { split($i, kv, "="); ms = kv[2] } }
  /^event=state / { split($2, a, "="); split($3, b, "="); print a[2], b[2], ms }
' "$t" >"$tmp/changes.txt"
check "states 1, 2, 3, 4, 1" bash -c "[ \"\$(awk '{print \$2}' '$tmp/changes.txt' | tr '\n' ' ')\" = '1 2 3 4 1 ' ]"
cat "$tmp/changes.txt"

# Length of each state in seconds, from its entry to the next change.
length() {  # from-state
  awk -v s="$1" '$1 == s && prev != "" { printf "%.3f", ($3 - prev) / 1000; exit } $2 == s { prev = $3 }' \
    "$tmp/changes.txt"
}
within() {  # actual expected tolerance
  awk -v a="$1" -v e="$2" -v t="$3" 'BEGIN { d = a - e; if (d < 0) d = -d; exit !(a != "" && d <= t) }'
}
# The frame of each time-out: the first frame of the stage whose boss has no energy.
timeout() {  # state -> "clock ms"
  awk -v s="state=$1" '/^frame=/ && $0 ~ s" " && / boss=0.0 / {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      print v["clock"], v["ms"]; exit }' "$t"
}
change_ms() {  # from-state
  awk -v s="$1" '$1 == s { print $3; exit }' "$tmp/changes.txt"
}
read -r c1 t1 <<<"$(timeout 2)"
read -r c2 t2 <<<"$(timeout 3)"
check "stage 1 boss destroyed by the time-out at clock 10000 (${c1:-?})" within "${c1:-x}" 10000.25 0.25
check "stage 2 boss destroyed by the time-out at clock 11000 (${c2:-?})" within "${c2:-x}" 11000.25 0.25
d1=$(awk -v a="$(change_ms 2)" -v b="${t1:-0}" 'BEGIN { printf "%.3f", (a - b) / 1000 }')
d2=$(awk -v a="$(change_ms 3)" -v b="${t2:-0}" 'BEGIN { printf "%.3f", (a - b) / 1000 }')
# Under the time-out the defeat runs twice a frame: 3.5 s instead of 7.
check "stage 1 defeat lasts 3.5 s ($d1 s)" within "$d1" 3.5 0.034
check "stage 2 defeat lasts 3.5 s ($d2 s)" within "$d2" 3.5 0.034

# The stage clocks are float sums of some 30000 frame steps and fall behind
# true time by a few frames; the ending's is short enough to stay within one.
s1=$(length 2); s2=$(length 3); end=$(length 4)
check "stage 1 lasts about 503.5 s (${s1:-?} s)" within "${s1:-x}" 503.5 0.1
check "stage 2 lasts about 614.6 s (${s2:-?} s)" within "${s2:-x}" 614.611 0.1
check "the ending lasts about 61.2 s (${end:-?} s)" within "${end:-x}" 61.167 0.034

units=$(awk '/^frame=/ && / state=2 / { for (i = 1; i <= NF; i++) { split($i, kv, "=");
  if (kv[1] == "units" && kv[2] + 0 > m) m = kv[2] + 0 } } END { print m + 0 }' "$t")
check "stage 1 shows several formation units at once (up to $units)" [ "$units" -ge 3 ]
exit $fail
