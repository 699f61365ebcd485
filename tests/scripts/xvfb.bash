# Shared by the e2e scripts (sourced, not a test itself).

# Fails the test when a tool it needs is missing: CI installs them all.
e2e_require() {  # tool...
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null 2>&1; then
      echo "FAIL: $tool is not installed (scripts/setup.sh test installs it)"
      exit 1
    fi
  done
}

# Outside a server: runs the script again inside a private Xvfb and exits with
# its status. Inside: returns. E2E_SERVER_NUM pins the display number (default:
# a free one); the server's screen can be read back from $E2E_FBDIR/Xvfb_screen0.
e2e_enter_xvfb() {  # script, args...
  [ -n "${E2E_XVFB_INNER:-}" ] && return 0
  local fbdir rc server=(-a)
  fbdir=$(mktemp -d)
  [ -n "${E2E_SERVER_NUM:-}" ] && server=(-n "$E2E_SERVER_NUM")
  E2E_XVFB_INNER=1 E2E_FBDIR="$fbdir" \
    xvfb-run "${server[@]}" -s "-screen 0 1280x1024x24 -fbdir $fbdir" bash "$@"
  rc=$?
  rm -rf "$fbdir"
  exit $rc
}

# `check NAME STATUS` prints PASS or FAIL (STATUS 0 passes) and counts the
# failures; `e2e_finish` ends the script with 1 when any check failed.
failures=0
check() {  # name, 0 for pass
  if [ "$2" -eq 0 ]; then
    echo "PASS: $1"
  else
    echo "FAIL: $1"
    failures=$((failures + 1))
  fi
}
e2e_finish() {
  local name
  name=$(basename "$0" .sh)
  if [ "$failures" -ne 0 ]; then
    echo "$name: $failures check(s) failed"
    exit 1
  fi
  echo "$name: all checks passed"
}
