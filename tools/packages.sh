#!/usr/bin/env bash
# The Debian packages the game needs, and a check that installs the missing ones.
# Sourced by tools/play, tools/test and the other tools.

SUSHI_BUILD_PACKAGES=(cmake g++ ninja-build pkg-config libglm-dev libglfw3-dev libgl-dev
  libgl1-mesa-dri libsqlite3-dev nlohmann-json3-dev libfmt-dev libstb-dev fonts-dejavu-core
  libcli11-dev libopenal-dev)
SUSHI_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang-format)
# The browser build (tools/serve-web) and its tests (tools/test-web).
SUSHI_WEB_PACKAGES=(emscripten node-acorn)
SUSHI_WEB_TEST_PACKAGES=(chromium)
# Balance sweeps (tools/sweep): bot runs as Dask tasks, and the plots of their reports.
SUSHI_SWEEP_PACKAGES=(python3-distributed python3-matplotlib)
# The README's pictures (tools/screenshots): the window under a virtual display, and the animated
# loop made from the window's frames.
SUSHI_PICTURES_PACKAGES=(ffmpeg xvfb xauth)
# The balance plot (tools/plot-balance), drawn with Debian's own python3.
SUSHI_PLOT_PACKAGES=(python3-matplotlib)
# The fuzz targets (tools/fuzz): Debian's clang 14 and its libFuzzer and sanitizer runtimes.
SUSHI_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs what is missing of the given packages: with apt-get when run as root, otherwise it
# prints the one command to run and fails.
sushi_require_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || return 1
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 || return 1
}

# Parallel build and test jobs: every core, or SUSHI_JOBS when several builds share the machine.
sushi_jobs() {
  if [ -n "${SUSHI_JOBS:-}" ]; then
    echo "$SUSHI_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}
