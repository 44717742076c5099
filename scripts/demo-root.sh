#!/usr/bin/env bash
# The main job's machine root ($OVRA_ROOT, built programs in $OVRA_BUILD_DIR or build/): installs the add-on
# library, Profiles and the language files, registers the library with ovra-regsvr and creates the demo profile.
# The root may hold profiles the user made there (the README's window examples use it): a run makes again only
# what it made itself, the installation, its registration and the profile Demo with its quick forms.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
root=${OVRA_ROOT:?names the machine root to set up}
root=${root%/}/
install=${root}OvraScribe/
# The machine root holds the registry and the profiles: everything made in it is the user's alone.
umask 077
mkdir -p "${install}Lang"
# An earlier run's registration goes first, so that its settings (automatic filling) start afresh.
if [ -f "${root}registry.db" ] && [ -f "${install}libOvraWebAid.so" ]; then
    "$build/apps/ovra-regsvr/ovra-regsvr" "${install}libOvraWebAid.so" -u
fi
cp "$build/browser/libOvraWebAid.so" "$build/browser/Profiles" "$install"
cp -r "$here/resources/lang/." "${install}Lang"
"$build/apps/ovra-regsvr/ovra-regsvr" "${install}libOvraWebAid.so"
rm -f "${install}Data/Demo.ovd" "${install}Data/Demo.ovf"
"$build/tools/demo-profile/ovra-demo-profile"
