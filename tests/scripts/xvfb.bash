# Shared by the e2e scripts (sourced, not a test itself), beside check.bash.
source "$(dirname "${BASH_SOURCE[0]}")/check.bash"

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
# a free one) and E2E_SCREEN its screen (default 1280x1024x24); the server's
# screen can be read back from $E2E_FBDIR/Xvfb_screen0.
e2e_enter_xvfb() {  # script, args...
  [ -n "${E2E_XVFB_INNER:-}" ] && return 0
  local server=(-a)
  [ -n "${E2E_SERVER_NUM:-}" ] && server=(-n "$E2E_SERVER_NUM")
  E2E_XVFB_INNER=1 E2E_FBDIR="$tmp" \
    xvfb-run "${server[@]}" -s "-screen 0 ${E2E_SCREEN:-1280x1024x24} -fbdir $tmp" bash "$@"
  exit $?
}

# Inside the server: a private runtime folder (the game's lock, a
# compositor's socket) and no sound device; the X and SDL libraries keep
# allocations to the end, their leaks are not the program's. The screen as
# the server keeps it is $screen_file.
e2e_private_session() {
  mkdir -m 700 "$tmp/runtime"
  export XDG_RUNTIME_DIR="$tmp/runtime"
  export SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
  screen_file="$E2E_FBDIR/Xvfb_screen0"
}

# Copies the screen to $1 once it has held still for half a second (the title
# does; a stage never does); false after 10 s, with whatever it shows then.
e2e_settled_screen() {  # file
  local i
  cp "$screen_file" "$1"
  for ((i = 0; i < 20; i++)); do
    sleep 0.5
    cmp -s "$screen_file" "$1" && return 0
    cp "$screen_file" "$1"
  done
  return 1
}

e2e_title="ZORVANDELIK SF SHOOTING VERSION2"

# The id of process $1's game window, empty while it shows none (--all: by
# itself xdotool takes any window that has the pid or the title).
e2e_window_of() {  # pid
  xdotool search --all --onlyvisible --pid "$1" --name "^${e2e_title}\$" 2> /dev/null | tail -n 1
}

# Waits for process $1's window to show and then to hold still (the display
# may make the window anew when it sets up its renderer); its id in $window.
# False when the process ends first or no window shows within 15 s.
e2e_wait_window() {  # pid
  local i now
  window=""
  for ((i = 0; i < 150; i++)); do
    window=$(e2e_window_of "$1")
    [ -n "$window" ] && break
    kill -0 "$1" 2> /dev/null || return 1
    sleep 0.1
  done
  [ -n "$window" ] || return 1
  for ((i = 0; i < 30; i++)); do
    sleep 0.2
    now=$(e2e_window_of "$1")
    [ -n "$now" ] && [ "$now" = "$window" ] && return 0
    window=$now
  done
  [ -n "$window" ]
}

# Checks that process $1 ends with status 0 within $3 tenths of a second; one
# that does not is ended, and the answer is false. The status in $status.
e2e_check_ends() {  # pid, what, tenths
  status=-1
  if wait_exit "$1" "$3"; then
    check "$2 with status 0 (status $status)" [ "$status" -eq 0 ]
    return 0
  fi
  check "$2 within $(($3 / 10)) s" false
  end_program "$1"
  return 1
}

# Presses ESC in process $1's window and checks that the program ends with
# status 0 within $3 tenths of a second (default 50), as e2e_check_ends.
e2e_check_esc_ends() {  # pid, what, [tenths]
  local win
  win=$(e2e_window_of "$1")
  xdotool windowfocus "$win" > /dev/null 2>&1
  xdotool key --window "$win" Escape > /dev/null 2>&1
  e2e_check_ends "$1" "$2: ESC ends it" "${3:-50}"
}

# Focuses the window $window and holds Return there a while: the title reads
# the key in its own frame.
e2e_press_enter() {
  xdotool windowfocus --sync "$window" > /dev/null 2>&1
  sleep 0.3
  xdotool keydown Return > /dev/null 2>&1
  sleep 0.2
  xdotool keyup Return > /dev/null 2>&1
}

# 0 when descriptor $2 of process $1 is closed on exec, 1 when it is not, 2
# when its flags cannot be read (it has gone).
e2e_closes_on_exec() {  # pid, fd
  local flags
  flags=$(awk '/^flags:/ { print $2 }' "/proc/$1/fdinfo/$2" 2> /dev/null) || return 2
  [ -n "$flags" ] || return 2
  (( (8#$flags & 8#2000000) != 0 ))
}

# Starts openbox in the server, with a home of its own under $tmp, and waits
# until it manages the screen; its pid in $wm. Fails the test when it does not
# within 10 s.
e2e_start_openbox() {
  local i
  mkdir -p "$tmp/openbox-home"
  HOME="$tmp/openbox-home" openbox > "$tmp/openbox.log" 2>&1 &
  wm=$!
  for ((i = 0; i < 100; i++)); do
    wmctrl -m > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "FAIL openbox does not manage the screen within 10 s"
  sed 's/^/  | /' "$tmp/openbox.log"
  exit 1
}
