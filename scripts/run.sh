#!/usr/bin/env bash
# The main job: builds, installs into a demo machine root, creates the demo profile from DEFAULT, opens an
# example page in the headless browser, fills it from the profile and prints the page's fields after the fill
# (frame, form, tag, type, name, value, background colour).
# FIXME: the installation step stands in for registering the add-on library until it registers itself.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
export OVRA_ROOT=${OVRA_DEMO_ROOT:-$build/demo-root}/
rm -rf "$OVRA_ROOT"
mkdir -p "$OVRA_ROOT"
"$build/tools/demo-install/ovra-demo-install" "${OVRA_ROOT}OvraScribe/" "${OVRA_ROOT}OvraScribe/Profiles/"
"$build/apps/ovra-browser/ovra-browser" --headless "$here/resources/examples/signup.html" --profile Demo --fill --dump
