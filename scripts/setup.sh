#!/usr/bin/env bash
# Installs what is missing (Debian packages only), builds, then runs the game
# or the tests.
#   scripts/setup.sh run [LAYOUT]   build and start the game (LAYOUT: 640x480 800x600 360x480 360x600 2011)
#   scripts/setup.sh test           build everything and run every test, also under the sanitizers
#   scripts/setup.sh build          build only (no root needed once the packages are there)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}
layout=${2:-}

game_packages=(g++ make cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev
  libfluidsynth-dev libglib2.0-dev timgm6mb-soundfont fonts-ipafont-gothic fonts-ipafont-mincho)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils openbox wmctrl weston clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Without a display the game can only say so and end, so say it before the
# build rather than after it. The program's own message (platform/sdl/window.cpp)
# gives the same advice. An explicit SDL_VIDEODRIVER is the user's choice.
require_display() {
  if [ -n "${SDL_VIDEODRIVER:-}" ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    return 0
  fi
  echo "shooter: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." \
    "Run the game in a graphical session, or set DISPLAY (for example DISPLAY=:0)." >&2
  exit 1
}

jobs=$(nproc 2>/dev/null || echo 2)

configure() {  # build-dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() {  # build-dir, extra cmake args...
  configure "$@"
  cmake --build "$1" -j"$jobs"
}

case "$mode" in
  run)
    require_display
    install_missing "${game_packages[@]}"
    build build -DSHOOTER_TESTS=OFF
    exe=build/shooter
    [ -n "$layout" ] && [ "$layout" != 640x480 ] && exe="build/shooter-$layout"
    exec "$exe"
    ;;
  build)
    install_missing "${game_packages[@]}" "${test_packages[@]}"
    build build
    ;;
  test)
    install_missing "${game_packages[@]}" "${test_packages[@]}"
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    echo "== normal build"
    build build
    (cd build && ctest --output-on-failure -j"$jobs" --timeout 300)
    echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer)"
    build build-asan -DSHOOTER_SANITIZE=ON
    # Leaks are checked; what third-party libraries keep until exit is listed
    # in tests/lsan.supp. The fuzzers below are checked the same way.
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
    # Here each test executable runs whole (its shuffled run), not a process per test.
    (cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 600 -LE 'e2e|per-test')
    echo "== fuzz targets"
    CXX=clang++ configure build-fuzz -DSHOOTER_FUZZ=ON -DSHOOTER_TESTS=OFF
    cmake --build build-fuzz -j"$jobs" --target fuzz_all
    for f in build-fuzz/*_fuzz; do
      [ -x "$f" ] || continue
      echo "-- $f"
      mkdir -p "$f.corpus"
      "$f" -max_total_time=10 -rss_limit_mb=2048 "$f.corpus" >"$f.log" 2>&1 || { tail -n 40 "$f.log"; exit 1; }
      tail -n 2 "$f.log"
    done
    ;;
  *)
    echo "usage: scripts/setup.sh run [LAYOUT] | build | test" >&2
    exit 2
    ;;
esac
