#!/usr/bin/env bash
# Installs what is missing (Debian), builds the Linux and the Windows flavour and runs every test
# of both; the Windows tests run under Wine.
set -euo pipefail
cd "$(dirname "$0")"

tools/need-packages cmake ninja-build g++ libgtest-dev googletest \
  g++-mingw-w64-x86-64 wine wine64

jobs=$(nproc)

echo "== Linux"
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/linux -j "$jobs"
(cd build/linux && ctest --output-on-failure)

echo "== Windows (MinGW-w64, tests under Wine)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wine-prefix}"
# The Wine prefix is made once, without dialogs.
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i < /dev/null > /dev/null 2>&1 || true
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build/win -j "$jobs"
(cd build/win && ctest --output-on-failure)
