#!/usr/bin/env bash
# Builds everything and runs every benchmark program (each prints its ratios against a baseline of the same run).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
OVRA_BUILD_TYPE=Release bash "$here/scripts/build.sh"
find "$build/bench" -maxdepth 2 -type f -executable -name '*Bench' | sort | while read -r b; do
    echo "== $(basename "$b")"
    "$b"
done
