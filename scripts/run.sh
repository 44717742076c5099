#!/usr/bin/env bash
# The main job: builds, installs into a machine root and shows what the core reads there at start-up.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
export OVRA_ROOT=${OVRA_ROOT:-$build/machine}
cmake --install "$build" --prefix "$OVRA_ROOT/OvraScribe" >/dev/null
echo "== start-up of the core in the machine root $OVRA_ROOT"
"$build/apps/ovra-info/ovra-info"
