#!/usr/bin/env bash
# Usage: build-ui.sh DIST_DIR SETTINGS_FILE
# With a Node.js the interface tools accept first on PATH and node_modules
# installed from the lock file (scripts/node-env.sh), builds the interface into
# DIST_DIR with the settings in SETTINGS_FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$1
settings=${2:-}

source scripts/node-env.sh
kovaplan_node_ready
kovaplan_modules_ready

env_args=()
if [ -n "$settings" ] && [ -f "$settings" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && env_args+=("$line")
  done < "$settings"
fi
env "${env_args[@]}" KOVAPLAN_DIST_DIR="$dist" node_modules/.bin/vite build --logLevel warn
