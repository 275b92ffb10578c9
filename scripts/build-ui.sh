#!/usr/bin/env bash
# Usage: build-ui.sh DIST_DIR SETTINGS_FILE
# Installs npm packages from the lock file when they are missing or stale,
# then builds the interface into DIST_DIR with the settings in SETTINGS_FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$1
settings=${2:-}

if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi

env_args=()
if [ -n "$settings" ] && [ -f "$settings" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && env_args+=("$line")
  done < "$settings"
fi
env "${env_args[@]}" KOVAPLAN_DIST_DIR="$dist" npx --no-install vite build --logLevel warn
