#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
