#!/usr/bin/env bash
# Runs the Windows build's tests (ctest label "wine", see tests/win32/) under
# 64-bit Wine, headless: one private WINEPREFIX in a temporary folder, shared
# by all tests and removed afterwards, and an Xvfb display. Build first with
# scripts/build-windows.sh -DKOVAPLAN_TESTS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-win/CTestTestfile.cmake ] || { echo "no Windows test build: run scripts/build-windows.sh -DKOVAPLAN_TESTS=ON" >&2; exit 2; }

prefix_root=$(mktemp -d "${TMPDIR:-/tmp}/kovaplan-wine.XXXXXX")
export WINEPREFIX="$prefix_root/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$prefix_root"
}
trap finish EXIT

# The first start makes the prefix (about 15 s); the tests then share it.
# The 32-bit rundll32 line it prints is harmless: there is no 32-bit Wine.
# A window manager as on a desktop: without one, Wine waits about 2 s on
# every window it hides or destroys.
inner='openbox >/dev/null 2>&1 & manager=$!
       /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 && /usr/lib/wine/wineserver -w &&
       ctest --test-dir build-win -L wine --output-on-failure "$@"; status=$?
       kill $manager; exit $status'
started=$(date +%s)
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$inner" wine-tests "$@" || status=$?
echo "Wine project took $(( $(date +%s) - started )) s"
exit "$status"
