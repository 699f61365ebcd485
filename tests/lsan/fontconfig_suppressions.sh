#!/usr/bin/env bash
# The leak suppressions cover what fontconfig's initialisation keeps, and no
# more. A program that uses fontconfig as the game does and ends with it still
# started leaves something the check reports without tests/lsan.supp and not
# with it; the same program forgetting a pattern of its own is reported with
# it, at the place the pattern was made.
# Usage: fontconfig_suppressions.sh PROGRAM SUPPRESSIONS
set -u
program=$1
suppressions=$2
source "$(dirname "$0")/../scripts/check.bash"
# The installed fonts, through fontconfig, not a font of the user's.
unset SHOOTER_FONT
export ASAN_OPTIONS=detect_leaks=1
: >"$tmp/none.supp"

# Runs the program with the suppressions in $1 and its other arguments; its
# output in $tmp/$2.txt, its status in $status, and the output shown when a
# check of it fails.
run() {  # suppressions, name, args...
  local supp=$1 name=$2; shift 2
  LSAN_OPTIONS="suppressions=$supp" "$program" "$@" >"$tmp/$name.txt" 2>&1
  status=$?
}
shown() {  # name, checks...
  local name=$1; shift
  "$@" || { sed 's/^/  | /' "$tmp/$name.txt"; return 1; }
}
reported() { [ "$status" -ne 0 ] && grep -q 'LeakSanitizer: detected memory leaks' "$tmp/$1.txt"; }
clean() { [ "$status" -eq 0 ] && ! grep -q 'LeakSanitizer' "$tmp/$1.txt"; }
at_pattern() {
  reported forget && grep -q 'in FcPatternCreate' "$tmp/forget.txt" &&
    grep -q 'ForgetPattern.*fontconfig_leak.cpp' "$tmp/forget.txt"
}

run "$tmp/none.supp" bare
check "without suppressions, fontconfig's leftovers are reported (status $status)" shown bare reported bare
run "$suppressions" plain
check "with them, fontconfig's leftovers are suppressed (status $status)" shown plain clean plain
run "$suppressions" forget forget
check "a forgotten pattern is reported where it was made (status $status)" shown forget at_pattern
exit $fail
