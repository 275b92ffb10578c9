#!/usr/bin/env bash
# Builds Kovaplan for 64-bit Windows in build-win/: kovaplan.exe (mingw-w64
# cross build), WebView2Loader.dll from the pinned WebView2 SDK beside it, and
# the per-user installer Kovaplan-<version>-x64-setup.exe (NSIS). Extra
# arguments go to CMake's configure step (for example -DKOVAPLAN_TESTS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node-env.sh
kovaplan_node_ready

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" -DKOVAPLAN_BACKEND=win32 "$@"
cmake --build build-win -j"$(nproc)" --target kovaplan kovaplan_installer
if grep -q '^KOVAPLAN_TESTS:BOOL=ON' build-win/CMakeCache.txt; then
  cmake --build build-win -j"$(nproc)"
fi
ls -l build-win/kovaplan.exe build-win/WebView2Loader.dll build-win/Kovaplan-*-x64-setup.exe
