#!/usr/bin/env bash
# Installs what is missing, builds Kovaplan and runs it. Without a display it
# starts the program under Xvfb, saves a screenshot of the window under build/
# and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/kovaplan
fi

shot=build/kovaplan-screenshot.png
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  build/kovaplan & app=$!
  for _ in $(seq 1 100); do
    id=$(xdotool search --name "^Dedirevida$" 2>/dev/null | head -n1) && [ -n "$id" ] && break
    sleep 0.1
  done
  sleep 3
  /usr/bin/import -window root "$1" 2>/dev/null || xwd -root -silent | /usr/bin/convert xwd:- "$1"
  kill $app 2>/dev/null || true
' _ "$shot"
echo "No display: ran Kovaplan under Xvfb and saved a screenshot of its window to $shot"
