#!/usr/bin/env bash
# The real program's single-instance lock in a virtual X server. Without
# XDG_RUNTIME_DIR, or with one that does not exist, the lock lives in a
# private folder of the user's in TMPDIR (mode 0700 whatever the umask), and a
# second copy still finds the first, brings its window to the front and exits
# with 0; under a strict umask (0277, 0477), and with a lock file or folder
# of the user's that an earlier start under one left shut, too. Root opens
# what any mode shuts, so as root those rows run the game as uid 65534, from a
# copy of the game that user can read. Whatever someone else has put under
# that folder's predictable name (another user's locked file, a FIFO, a link,
# a folder others may write) neither stops the game nor hangs it: its window
# shows and stderr says it runs without the check. Another user's file needs
# root, as CI has; anyone else skips that case, and so does root where the
# machine refuses him another user, with the rows run as uid 65534.
# Usage: e2e_lock_xvfb.sh <build-dir>
set -u

build=$(cd "${1:-.}" && pwd)
exe="$build/${E2E_PROGRAM:-shooter-360x480}"
unchecked="running without the single-instance check"

source "$(dirname "$0")/xvfb.bash"
e2e_require xvfb-run xdotool flock setpriv
e2e_enter_xvfb "$0" "$build"

# A shared temporary folder of the test's own, like /tmp (sticky, anyone may
# write), so the predictable name is never one another test or user meets.
export TMPDIR="$tmp/tmp"
mkdir "$TMPDIR" && chmod 1777 "$TMPDIR"
mkdir -m 700 "$tmp/cover"

# The player the strict rows run as: as root, uid 65534 with a home of his
# own, the display's key and a copy of the game (the build folder may be
# shut to him); anyone else is that player himself. Root may be refused any
# other user (in a user namespace that maps only his own id, as many
# containers have): then the rows that need one skip, with that reason.
player=()
player_uid=$(id -u)
player_exe=$exe
no_other_user=""
if [ "$player_uid" -eq 0 ]; then
  touch "$tmp/probe"
  if ! no_other_user=$({ chown 4242:4242 "$tmp/probe" && chown 65534:65534 "$tmp/probe" &&
    setpriv --reuid=65534 --regid=65534 --clear-groups true; } 2>&1); then
    no_other_user="this machine refuses root another user (${no_other_user//$'\n'/; })"
  else
    no_other_user=""
  fi
  rm -f "$tmp/probe"
fi
if [ "$player_uid" -eq 0 ] && [ -z "$no_other_user" ]; then
  player_uid=65534
  chmod 711 "$tmp"
  mkdir -m 755 "$tmp/game"
  cp "$exe" "$tmp/game/" && cp -r "$build/IMAGE" "$build/SOUND" "$build/MIDI" "$tmp/game/" &&
    chmod -R a+rX "$tmp/game" || exit 1
  player_exe="$tmp/game/$(basename "$exe")"
  mkdir -m 700 "$tmp/home" && cp "$XAUTHORITY" "$tmp/home/Xauthority" &&
    chown -R "$player_uid:$player_uid" "$tmp/home" || exit 1
  player=(setpriv "--reuid=$player_uid" "--regid=$player_uid" --clear-groups
    env "HOME=$tmp/home" "XAUTHORITY=$tmp/home/Xauthority")
fi
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
unset XDG_RUNTIME_DIR

first=""
holder=""
cover=""
cleanup() {
  end_program "$first"
  end_program "$holder"
  end_program "$cover"
}

# Who runs the copies of the next rows ($owner, through the command $as),
# from which copy of the game ($game) and under which umask ($mask; the
# script's own files keep the script's): the script's user, or the player.
as_self() {
  owner=$(id -u) as=() game=$exe mask=$(umask)
}
as_player() {
  owner=$player_uid as=("${player[@]}") game=$player_exe mask=$(umask)
}
as_self
run_game() {  # [command the game runs under]
  umask "$mask" && exec "${as[@]}" "$@" "$game"
}

# Starts the first copy with its stderr in $tmp/first.err; true once its
# window shows, false when it ends first or 15 s pass.
start_first() {
  (run_game) > /dev/null 2> "$tmp/first.err" &
  first=$!
  e2e_wait_window "$first"
}

# ESC to the first copy; true when it ends with status 0 within 5 s.
end_first() {
  local win status=-1
  win=$(e2e_window_of "$first")
  xdotool windowfocus "$win" > /dev/null 2>&1
  xdotool key --window "$win" Escape > /dev/null 2>&1
  wait_exit "$first" 50
  end_program "$first"
  first=""
  [ "$status" -eq 0 ]
}

# A second copy: ends with 0 within 3 s, with its stderr in $tmp/second.err.
second_leaves() {
  local start=$SECONDS
  (run_game timeout 10) > /dev/null 2> "$tmp/second.err"
  [ $? -eq 0 ] && [ $((SECONDS - start)) -le 3 ]
}

# The game window on top of the others: with no window manager they are all
# the root's children, which xdotool lists bottom first.
top_window() {
  xdotool search --onlyvisible --name "^${e2e_title}\$" 2> /dev/null | tail -n 1
}

# Another copy with a lock of its own, whose window covers the first's; true
# once it is on top.
start_cover() {
  TMPDIR="$tmp/cover" "$exe" > /dev/null 2> "$tmp/cover.err" &
  cover=$!
  e2e_wait_window "$cover" && [ "$(top_window)" = "$window" ]
}

# True when the first copy's window comes to the top within 3 s.
first_on_top() {
  local i win
  win=$(e2e_window_of "$first")
  for ((i = 0; i < 30; i++)); do
    [ -n "$win" ] && [ "$(top_window)" = "$win" ] && return 0
    sleep 0.1
  done
  return 1
}

# The lock in a folder of the user's own, made private; a second copy finds it.
for label in "no XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR names a missing folder" "umask 0277" "umask 0477" \
  "a lock file at 0400 from an earlier start" "the folder at 0500 from an earlier start" \
  "the folder at 0300 from an earlier start"; do
  unset XDG_RUNTIME_DIR
  runtime=""
  case $label in
    "no XDG"* | XDG_RUNTIME_DIR*) as_self ;;
    *)
      if [ -n "$no_other_user" ]; then
        echo "SKIP $label: run as root, it needs another user: $no_other_user"
        continue
      fi
      as_player
      ;;
  esac
  per_user="$TMPDIR/shooter-$owner"
  lock_file="$per_user/$e2e_title:ZoMutex.lock"
  rm -rf "$per_user"
  case $label in
    XDG_RUNTIME_DIR*) runtime="$tmp/gone"; export XDG_RUNTIME_DIR="$runtime" ;;
    umask*) mask=${label#umask } ;;
    "a lock file"*)
      "${as[@]}" mkdir -m 700 "$per_user" && "${as[@]}" touch "$lock_file" && "${as[@]}" chmod 400 "$lock_file" ;;
    "the folder at 0500"*) "${as[@]}" mkdir -m 500 "$per_user" ;;
    "the folder at 0300"*) "${as[@]}" mkdir -m 300 "$per_user" ;;
  esac
  if ! start_first; then
    check "$label: the window shows" false
    sed 's/^/  | /' "$tmp/first.err"
    end_program "$first"
    first=""
    continue
  fi
  check "$label: the window shows" true
  check "$label: the lock folder $per_user is private" \
    bash -c "[ -d '$per_user' ] && [ ! -L '$per_user' ] && [ \"\$(stat -c %a '$per_user')\" = 700 ]"
  check "$label: the lock file is the user's to read and write" [ "$(stat -c %a "$lock_file")" = 600 ]
  check "$label: another copy with a lock of its own covers the first" start_cover
  check "$label: a second copy finds the first and exits with 0 at once" second_leaves
  check "$label: ... and brings the first's window to the front" first_on_top
  # Where the lock is, as the first says, but nothing else (what else it
  # says is printed).
  check "$label: ... and says nothing of it" \
    bash -c "! grep -v 'XDG_RUNTIME_DIR: \\|single-instance lock is kept in ' '$tmp/second.err'"
  end_program "$cover"
  cover=""
  if [ -n "$runtime" ]; then
    check "$label: stderr says where the lock went" \
      grep -qF "shooter: the single-instance lock is kept in $per_user" "$tmp/first.err"
  else
    check "$label: nothing on stderr about the lock" bash -c "! grep -q 'lock\\|instance' '$tmp/first.err'"
  fi
  check "$label: ESC ends the first with 0" end_first
  check "$label: ... and leaves the folder private" [ "$(stat -c %a "$per_user")" = 700 ]
done
unset XDG_RUNTIME_DIR
as_self
per_user="$TMPDIR/shooter-$owner"

# Someone else's things under the predictable name.
plant() {  # what
  rm -rf "$per_user"
  case "$1" in
    "another user's locked file")
      touch "$per_user" && chmod 644 "$per_user" && chown 4242:4242 "$per_user" || return 1
      # Opened for reading only, as that user could.
      (exec 9< "$per_user" && flock -n 9 && exec sleep 600) &
      holder=$!
      sleep 0.2
      ;;
    "a FIFO") mkfifo "$per_user" ;;
    "a link to a private folder") mkdir -m 700 "$tmp/real" && ln -s "$tmp/real" "$per_user" ;;
    "a group-writable folder") mkdir "$per_user" && chmod 770 "$per_user" ;;
  esac
}
planted=("a FIFO" "a link to a private folder" "a group-writable folder")
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP another user's locked file: making a file of another user needs root (CI runs the tests as root)"
elif [ -n "$no_other_user" ]; then
  echo "SKIP another user's locked file: $no_other_user"
else
  planted+=("another user's locked file")
fi
for what in "${planted[@]}"; do
  if ! plant "$what"; then
    check "$what: planted" false
    continue
  fi
  if start_first; then
    check "$what: the window shows" true
    check "$what: stderr says the game runs unchecked" \
      grep -qF "shooter: $per_user " "$tmp/first.err"
    check "$what: ... and why" grep -qF "; $unchecked" "$tmp/first.err"
    check "$what: ESC ends it with 0" end_first
  else
    check "$what: the window shows" false
    sed 's/^/  | /' "$tmp/first.err"
    end_program "$first"
    first=""
  fi
  end_program "$holder"
  holder=""
  rm -rf "$per_user" "$tmp/real"
done

exit $fail
