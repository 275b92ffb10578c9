#!/usr/bin/env bash
# Runs a Windows program (or, with --shell, a test script) in the Wine
# session scripts/test-windows.sh set up: its WINEPREFIX and display.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-run.sh: run the Windows tests through scripts/test-windows.sh (no WINEPREFIX or DISPLAY)" >&2
  exit 2
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ "${1:-}" = --shell ]; then
  shift
  exec bash "$@"
fi
exec /usr/lib/wine/wine64 "$@"
