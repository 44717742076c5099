#!/usr/bin/env bash
# The main job: builds, installs into a demo machine root (the add-on library, registered; the language files
# and the installation paths), creates the demo profile from DEFAULT, shows what the core reads there at
# start-up, then opens an example page in the headless browser, fills it from the profile with the add-on
# toolbar's "Fill Form" and prints the page's fields after the fill (frame, form, tag, type, name, value,
# background colour).
# FIXME: the installation step stands in for registering the add-on library until it registers itself.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
# The demo root is ours to recreate; it is never a root the user chose.
export OVRA_ROOT=$build/demo-root/
rm -rf "$OVRA_ROOT"
mkdir -p "${OVRA_ROOT}OvraScribe"
cp -r "$here/resources/lang" "${OVRA_ROOT}OvraScribe/Lang"
cp "$build/browser/libOvraWebAid.so" "${OVRA_ROOT}OvraScribe/"
"$build/apps/ovra-regsvr/ovra-regsvr" "${OVRA_ROOT}OvraScribe/libOvraWebAid.so"
"$build/tools/demo-install/ovra-demo-install" "${OVRA_ROOT}OvraScribe/" "${OVRA_ROOT}OvraScribe/Profiles/"
echo "== start-up of the core in the machine root $OVRA_ROOT"
"$build/apps/ovra-info/ovra-info"
echo "== the example page after the fill"
"$build/apps/ovra-browser/ovra-browser" --headless "$here/resources/examples/signup.html" --profile Demo --fill --dump
