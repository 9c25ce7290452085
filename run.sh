#!/usr/bin/env bash
# Builds the Linux program on first use (and after changes), then runs it with these arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/need-packages" cmake ninja-build g++
log="$here/build/run.log"
mkdir -p "$here/build"
{ cmake -S "$here" -B "$here/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAUSCHER_TESTS=OFF &&
  cmake --build "$here/build/run"; } > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
exec "$here/build/run/tauscher" "$@"
