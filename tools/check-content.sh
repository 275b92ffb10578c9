#!/usr/bin/env bash
# Re-runs the content generators into a scratch folder and compares every file
# with the committed one. Exit status 0 when all are byte-identical.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"${PYTHON:-/usr/bin/python3}" -B "$repo/tools/generate-content.py" --out "$scratch" >"$scratch.list"
status=0
count=0
while read -r _size rel; do
  count=$((count + 1))
  if ! cmp -s "$scratch/$rel" "$repo/$rel"; then
    echo "differs from the generator's output: $rel"
    status=1
  fi
done <"$scratch.list"
rm -f "$scratch.list"
[ "$status" -eq 0 ] && echo "all $count generated files match the committed ones"
exit "$status"
