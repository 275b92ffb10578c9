#!/usr/bin/env bash
# Usage: scripts/with-node.sh COMMAND [ARGS...]
# Runs a command (a benchmark, one test project, npx ...) with the Node.js the
# interface tools accept first on PATH and node_modules installed.
set -euo pipefail
source "$(dirname "$0")/node-env.sh"
kovaplan_node_ready >&2
kovaplan_modules_ready >&2
case ${1:-} in
  npm | npx) kovaplan_js "$@" ;;
  *) exec "$@" ;;
esac
