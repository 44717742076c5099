#!/usr/bin/env bash
# Builds everything and runs every benchmark program (each prints its ratios against a baseline of the same run).
# A program that fails does not stop the others; the script fails at the end, naming it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
OVRA_BUILD_TYPE=Release bash "$here/scripts/build.sh"
failed=()
while read -r b; do
    echo "== $(basename "$b")"
    "$b" || failed+=("$(basename "$b") (exit $?)")
done < <(find "$build/bench" -maxdepth 2 -type f -executable -name '*Bench' | sort)
if ((${#failed[@]})); then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
