#!/usr/bin/env bash
# The credit lines' font through a whole ending: a SHOOTER_FONT that is no font
# is named once and the installed fonts print the lines; with no font at all
# stderr says so once, however many lines the ending prints.
set -u
build=$1
source "$(dirname "$0")/check.bash"

printf '1 set-state 4\n4000 key-down ESC\n' > "$tmp/ending.txt"
own="shooter: SHOOTER_FONT=/etc/passwd: not a font"
none="shooter: no font for the credit lines"
cases=(
  "installed fonts|-|0|0"
  "SHOOTER_FONT=/etc/passwd|/etc/passwd|1|0"
  "no installed font|-|0|1"
  "SHOOTER_FONT=/etc/passwd, no installed font|/etc/passwd|1|1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what font owns nones <<< "$c"
  args=()
  [ "$nones" -eq 1 ] && args=(--fail fonts)
  if [ "$font" = - ]; then
    env -u SHOOTER_FONT "$build/shooter-headless" --script "$tmp/ending.txt" "${args[@]}" \
      --trace "$tmp/t.txt" 2> "$tmp/err.txt"
  else
    SHOOTER_FONT="$font" "$build/shooter-headless" --script "$tmp/ending.txt" "${args[@]}" \
      --trace "$tmp/t.txt" 2> "$tmp/err.txt"
  fi
  status=$?
  check "$what: status 0 (status $status)" [ "$status" -eq 0 ]
  check "$what: the credits ran" bash -c "[ \$(grep -c '^event=text' '$tmp/t.txt') -ge 7 ]"
  check "$what: SHOOTER_FONT named $owns time(s)" [ "$(grep -c "^$own" "$tmp/err.txt")" -eq "$owns" ]
  check "$what: no font said $nones time(s)" [ "$(grep -c "^$none" "$tmp/err.txt")" -eq "$nones" ]
  check "$what: nothing else on stderr" [ "$(grep -vc "^$own\|^$none" "$tmp/err.txt")" -eq 0 ]
done
exit $fail
