#!/usr/bin/env bash
# Builds the Linux program on first use (and after changes), then runs it with these arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v cmake > /dev/null || ! command -v ninja > /dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends cmake \
    ninja-build g++ < /dev/null
fi
log="$here/build/run.log"
mkdir -p "$here/build"
{ cmake -S "$here" -B "$here/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAUSCHER_TESTS=OFF &&
  cmake --build "$here/build/run"; } > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
exec "$here/build/run/tauscher" "$@"
