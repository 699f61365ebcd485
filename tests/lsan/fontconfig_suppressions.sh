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
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
# The installed fonts, through fontconfig, not a font of the user's.
unset SHOOTER_FONT
export ASAN_OPTIONS=detect_leaks=1
: >"$tmp/none.supp"

LSAN_OPTIONS="suppressions=$tmp/none.supp" "$program" >"$tmp/bare.txt" 2>&1
status=$?
if [ "$status" -ne 0 ] && grep -q 'LeakSanitizer: detected memory leaks' "$tmp/bare.txt"; then
  echo "PASS without suppressions, fontconfig's leftovers are reported"
else
  echo "FAIL without suppressions: status $status, no leak reported"; cat "$tmp/bare.txt"; fail=1
fi

LSAN_OPTIONS="suppressions=$suppressions" "$program" >"$tmp/plain.txt" 2>&1
status=$?
if [ "$status" -eq 0 ] && ! grep -q 'LeakSanitizer' "$tmp/plain.txt"; then
  echo "PASS fontconfig's leftovers are suppressed"
else
  echo "FAIL plain run: status $status"; cat "$tmp/plain.txt"; fail=1
fi

LSAN_OPTIONS="suppressions=$suppressions" "$program" forget >"$tmp/forget.txt" 2>&1
status=$?
if [ "$status" -ne 0 ] && grep -q 'LeakSanitizer: detected memory leaks' "$tmp/forget.txt" &&
   grep -q 'in FcPatternCreate' "$tmp/forget.txt" && grep -q 'ForgetPattern.*fontconfig_leak.cpp' "$tmp/forget.txt"; then
  echo "PASS a forgotten pattern is reported"
else
  echo "FAIL forgotten pattern: status $status"; cat "$tmp/forget.txt"; fail=1
fi
exit $fail
