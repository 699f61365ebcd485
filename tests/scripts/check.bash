# Shared by the script tests (sourced, not a test itself): a private temporary
# folder $tmp, and `check DESCRIPTION COMMAND...`, which runs the command,
# prints PASS or FAIL and remembers a failure in $fail for `exit $fail`;
# `wait_exit` and `end_program` for the programs a script starts.
# At exit the script's own `cleanup`, when it has one, runs before $tmp goes.
tmp=$(mktemp -d)
cleanup() { :; }
trap 'cleanup; rm -rf "$tmp"' EXIT
fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "PASS $what"; else echo "FAIL $what"; fail=1; fi
}

# Waits up to $2 tenths of a second for process $1 to end; true when it has,
# with its exit status in $status.
wait_exit() {  # pid, tenths
  local i
  for ((i = 0; i < $2; i++)); do
    if ! kill -0 "$1" 2> /dev/null; then
      wait "$1"
      status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Ends each process still running, TERM first and KILL when it has not gone
# within 3 s (a program stalled in a box or a hung frame does not answer
# TERM), and reaps it. Leaves $status alone.
end_program() {  # pid...
  local pid i
  for pid in "$@"; do
    [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null || continue
    kill "$pid" 2> /dev/null
    for ((i = 0; i < 30; i++)); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
}
