# Shared by the script tests (sourced, not a test itself): a private temporary
# folder $tmp removed at exit, and `check DESCRIPTION COMMAND...`, which prints
# PASS or FAIL and remembers a failure in $fail for the script's exit status.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "PASS $what"; else echo "FAIL $what"; fail=1; fi
}
