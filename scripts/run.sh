#!/usr/bin/env bash
# Installs what is missing, builds Kovaplan and runs it. Without a display it
# starts the program under Xvfb, saves a screenshot of the screen once the
# window is drawn and says where; if it could not, it says why and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/node-env.sh
kovaplan_node_ready
cmake -S . -B build
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/kovaplan
fi

shot=build/kovaplan-screenshot.png
rm -f "$shot"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  build/kovaplan & app=$!
  status=0
  node_modules/.bin/tsx tools/screen/screenshot.ts "$1" Dedirevida 120 || status=$?
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  exit $status
' _ "$shot" || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$shot" ]; then
  echo "No display: ran Kovaplan under Xvfb but could not save a screenshot of its window (see above)" >&2
  exit 1
fi
echo "No display: ran Kovaplan under Xvfb and saved a screenshot of its window to $shot"
