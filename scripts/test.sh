#!/usr/bin/env bash
# Builds Kovaplan and runs every test suite: host unit tests and bounded fuzz
# runs (CTest), interface unit tests, browser tests in Debian's Chromium, the
# real window under Xvfb, the WebDriver end-to-end suite, the package checks,
# and the Windows build's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/node-env.sh
kovaplan_node_ready
# Fails, naming the packages, when a dependency update raised the Node.js floor.
node tools/node-floor.cjs

jobs=$(nproc)

# The shipped configuration, with tests, fuzz targets and benchmarks, and the
# test build beside it in build/test-build: the same program with automation
# allowed and the service addresses pointing at the local stand-ins the
# browser and end-to-end suites start.
cmake -S . -B build -DKOVAPLAN_TESTS=ON
cmake --build build -j"$jobs"

# The fuzz runs take one core each for their whole budget.
ctest --test-dir build --output-on-failure -j"$jobs"

node_modules/.bin/tsc -p tsconfig.json --noEmit
export KOVAPLAN_DIST="$PWD/build/test-build/dist"
export KOVAPLAN_BIN="$PWD/build/kovaplan"
export KOVAPLAN_TEST_BIN="$PWD/build/test-build/kovaplan"
export KOVAPLAN_BUILD="$PWD/build"
# One project at a time: each starts its own browser or window.
# The end-to-end suite's stand-ins must listen on the fixed ports compiled into
# the test build; in a private network namespace nothing else on this machine
# (another run, a real service) can hold them. Where namespaces are not
# allowed, it runs in the shared one.
private_network=(unshare --net)
[ "$(id -u)" -eq 0 ] || private_network=(unshare --map-root-user --net)
if ! "${private_network[@]}" /sbin/ip link set lo up 2>/dev/null; then
  echo "No private network namespace here: the end-to-end suite uses ports 47811-47813 of this machine" >&2
  private_network=()
fi
failed=()
for project in unit browser host e2e package; do
  runner=(node_modules/.bin/vitest run --project "$project" --passWithNoTests)
  if [ "$project" = e2e ] && [ ${#private_network[@]} -gt 0 ]; then
    runner=("${private_network[@]}" sh -c '/sbin/ip link set lo up && exec "$@"' e2e "${runner[@]}")
  fi
  "${runner[@]}" || failed+=("$project")
done
# The Windows package, cross-built, and its tests under Wine (a few minutes).
{ scripts/build-windows.sh -DKOVAPLAN_TESTS=ON && scripts/test-windows.sh; } || failed+=(wine)
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed test projects: ${failed[*]}" >&2
  exit 1
fi
